#include "ServePath.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace fs = std::filesystem;
using server::PathVerdict;

TEST(IsInside, ComparesWholeComponentsNotTextPrefixes) {
    struct Case {
        const char* root;
        const char* candidate;
        bool inside;
    };
    // "/srv/root2/a" begins with the text "/srv/root" but its second component is root2, so it is
    // outside. The root counts as inside itself, and "/" holds every absolute path.
    const Case cases[] = {
        {"/srv/root", "/srv/root", true},     {"/srv/root", "/srv/root/a/b", true},
        {"/srv/root", "/srv/root2/a", false}, {"/srv/root", "/srv/roo", false},
        {"/srv/root", "/srv", false},         {"/srv/root", "/", false},
        {"/srv/root", "/etc/passwd", false},  {"/", "/etc/passwd", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server::IsInside(c.root, c.candidate), c.inside) << c.root << " vs " << c.candidate;
    }
}

class ResolveRequestPathTest : public ::testing::Test {
protected:
    servertest::TempTree tree;
    // Members are initialised in the order they are declared, so tree has to stay above root,
    // which reads tree.root.
    fs::path root = server::CanonicalRoot(tree.root);
};

TEST_F(ResolveRequestPathTest, FindsFilesAndFolderIndexes) {
    struct Case {
        const char* path;
        const char* file; // relative to the root
    };
    const Case cases[] = {
        {"/", "index.html"},        {"/sub/data.json", "sub/data.json"}, {"/sub/", "sub/index.html"},
        {"/sub", "sub/index.html"}, {"/alias.html", "index.html"}, // a symlink that stays inside is fine
    };
    for (const Case& c : cases) {
        // These paths hold no percent escapes, so the raw and the decoded form are the same
        // string.
        const server::ResolvedPath resolved = server::ResolveRequestPath(root, c.path, c.path);
        EXPECT_EQ(resolved.verdict, PathVerdict::Ok) << c.path << ": " << resolved.reason;
        // For /alias.html this expects root/index.html: the result names the link's target, not
        // the link.
        EXPECT_EQ(resolved.file, root / c.file) << c.path;
    }
}

TEST_F(ResolveRequestPathTest, RefusesEveryWayOut) {
    using namespace std::string_literals;
    struct Case {
        std::string raw;
        std::string decoded;
        PathVerdict verdict;
    };
    const Case cases[] = {
        {"/../secret.txt", "/../secret.txt", PathVerdict::Malformed},
        {"/sub/../../secret.txt", "/sub/../../secret.txt", PathVerdict::Malformed},
        {"/%2e%2e/secret.txt", "/../secret.txt", PathVerdict::Malformed},
        {"/%2E/index.html", "/./index.html", PathVerdict::Malformed},
        {"/%252e%252e/secret.txt", "/%2e%2e/secret.txt", PathVerdict::Malformed},
        {"/%u002e%u002e/secret.txt", "/../secret.txt", PathVerdict::Malformed},
        {"/..%2fsecret.txt", "/../secret.txt", PathVerdict::Malformed},
        {"/..\\secret.txt", "/..\\secret.txt", PathVerdict::Malformed},
        {"/index.html%00.png", "/index.html\0.png"s, PathVerdict::Malformed},
        {"/index.html\0"s, "/index.html\0"s, PathVerdict::Malformed},
        {"secret.txt", "secret.txt", PathVerdict::Malformed},
        {"//etc/passwd", "//etc/passwd", PathVerdict::Malformed},
        {"/.hidden", "/.hidden", PathVerdict::Malformed},
        // The decoded form is checked on its own too, whatever the raw form looked like.
        {"/safe", "/../secret.txt", PathVerdict::Malformed},
        {"/leak.txt", "/leak.txt", PathVerdict::Outside},
        {"/leak-absolute.txt", "/leak-absolute.txt", PathVerdict::Outside},
        {"/leakdir/secret.txt", "/leakdir/secret.txt", PathVerdict::Outside},
        {"/leakdir", "/leakdir", PathVerdict::Outside},
        {"/linkedindex/", "/linkedindex/", PathVerdict::Outside},
        // An absolute path is just a path below the root.
        {tree.secret.string(), tree.secret.string(), PathVerdict::NotFound},
        {"/missing.js", "/missing.js", PathVerdict::NotFound},
        // A file is no folder, whatever follows its name.
        {"/index.html/", "/index.html/", PathVerdict::NotFound},
        {"/sub/data.json/", "/sub/data.json/", PathVerdict::NotFound},
        // Harmless escapes are decoded, not refused.
        {"/%41bsent.txt", "/Absent.txt", PathVerdict::NotFound},
    };
    for (const Case& c : cases) {
        const server::ResolvedPath resolved = server::ResolveRequestPath(root, c.raw, c.decoded);
        EXPECT_EQ(resolved.verdict, c.verdict) << c.raw << ": " << resolved.reason;
        EXPECT_TRUE(resolved.file.empty()) << c.raw;
        EXPECT_FALSE(resolved.reason.empty()) << c.raw;
    }
}

TEST(CanonicalRoot, RefusesMissingFoldersAndFiles) {
    servertest::TempTree tree;
    EXPECT_THROW(server::CanonicalRoot(tree.base / "nope"), fs::filesystem_error);
    EXPECT_THROW(server::CanonicalRoot(tree.secret), std::invalid_argument);
    // Going down, up and down again collapses to the same folder. The equality holds because
    // TempTree makes its own base canonical first.
    EXPECT_EQ(server::CanonicalRoot(tree.base / "root" / ".." / "root"), tree.root);
}

TEST(ContentTypeFor, KnowsTheWebPageFiles) {
    // Extensions match in either case, as INDEX.HTML shows. An unknown extension (.data) and a
    // name without one (README) both get the general binary type.
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html; charset=utf-8"}, {"game.js", "text/javascript; charset=utf-8"},
        {"DejaVuSans.woff", "font/woff"},           {"game.wasm", "application/wasm"},
        {"style.css", "text/css; charset=utf-8"},   {"icon.png", "image/png"},
        {"data.json", "application/json"},          {"notes.txt", "text/plain; charset=utf-8"},
        {"INDEX.HTML", "text/html; charset=utf-8"}, {"game.data", "application/octet-stream"},
        {"README", "application/octet-stream"},
    };
    for (const auto& [file, type] : cases) {
        EXPECT_EQ(server::ContentTypeFor(file), type) << file;
    }
}

} // namespace
