// The web page's files over a real socket: precompressed copies, the cache policy, revalidation and
// byte ranges.
#include "ByteRange.h"
#include "ContentCoding.h"
#include "RawHttp.h"
#include "ServerFixture.h"
#include "StaticFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;
using servertest::Get;
using servertest::RawResponse;
using servertest::ServerTest;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next request can read it. An existing file is replaced.
void Write(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// game.js with stand-ins for its build-time compressed copies (the server never decodes them).
class CompressedFilesTest : public ServerTest {
protected:
    // The server is already running when the copies are written, so these tests also need it to
    // look for copies at request time. They are written after the tree's own files and so are not
    // older than them.
    void SetUp() override {
        ServerTest::SetUp();
        Write(tree.root / "game.js.br", "BROTLI");
        Write(tree.root / "game.js.gz", "GZIP");
        Write(tree.root / "game.wasm.gz", "WASM-GZIP");
    }
};

TEST_F(CompressedFilesTest, SendsTheCopyTheBrowserAccepts) {
    struct Case {
        const char* target;
        const char* acceptEncoding;
        const char* encoding; // "" for the file itself
        const char* body;
    };
    // A weight of 0 refuses a coding, so "br;q=0, gzip;q=0.5" falls to gzip although a brotli copy
    // exists. "*" accepts both, and then brotli is preferred.
    const Case cases[] = {
        {"/game.js", "gzip, deflate, br", "br", "BROTLI"},
        {"/game.js", "gzip, deflate", "gzip", "GZIP"},
        {"/game.js", "br;q=0, gzip;q=0.5", "gzip", "GZIP"},
        {"/game.js", "*", "br", "BROTLI"},
        {"/game.js", "identity", "", "console.log('throw');"},
        {"/game.js", "", "", "console.log('throw');"},
        {"/game.wasm", "br, gzip", "gzip", "WASM-GZIP"}, // only the gzip copy was made
        {"/notes.txt", "br, gzip", "", "notes"},         // no copy at all
    };
    for (const Case& c : cases) {
        // Tests the first character: for "" it is NUL, and no Accept-Encoding header is sent at
        // all.
        const std::string header =
            *c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
        const RawResponse response = Get(port, c.target, header);
        EXPECT_EQ(response.status, 200) << c.target << " " << c.acceptEncoding;
        EXPECT_EQ(response.Header("content-encoding"), c.encoding) << c.target << " " << c.acceptEncoding;
        EXPECT_EQ(response.body, c.body) << c.target << " " << c.acceptEncoding;
        // Expected on uncompressed answers too: a shared cache that stored one form must not hand
        // it to a browser that accepts another.
        EXPECT_EQ(response.Header("vary"), "Accept-Encoding") << c.target;
        // The type is the file's, never the compressor's.
        EXPECT_EQ(response.Header("content-type"), server::ContentTypeFor(c.target)) << c.target;
    }
}

TEST_F(CompressedFilesTest, IgnoresStaleCopiesCopiesOutsideTheFolderAndCompressionOfRanges) {
    // A copy older than its file would serve last build's code.
    fs::last_write_time(tree.root / "game.js.br",
                        fs::last_write_time(tree.root / "game.js") - std::chrono::hours(1));
    // Only brotli is accepted and that copy is now an hour older than its file, so the file itself
    // is sent. The next request also accepts gzip, whose copy is still current.
    EXPECT_EQ(Get(port, "/game.js", "Accept-Encoding: br\r\n").body, "console.log('throw');");
    EXPECT_EQ(Get(port, "/game.js", "Accept-Encoding: br, gzip\r\n").body, "GZIP");

    // The link has the right name for a gzip copy of notes.txt. Its target was written after
    // notes.txt, so its age does not rule it out; its place outside the root must.
    fs::create_symlink(tree.secret, tree.root / "notes.txt.gz");
    const RawResponse leak = Get(port, "/notes.txt", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(leak.body, "notes");
    EXPECT_EQ(leak.raw.find(servertest::kSecret), std::string::npos);

    // Offsets count in the file itself for every browser.
    const RawResponse ranged = Get(port, "/game.js", "Accept-Encoding: gzip\r\nRange: bytes=0-6\r\n");
    EXPECT_EQ(ranged.status, 206);
    // Bytes 0 to 6 are the first seven of "console.log('throw');". The gzip copy has only four
    // bytes, so a range taken from it could not give this.
    EXPECT_EQ(ranged.body, "console");
    EXPECT_EQ(ranged.Header("content-encoding"), "");
}

TEST_F(ServerTest, CachesVersionedFilesAndRevalidatesThePage) {
    // The hash in the name marks this file as versioned without any query.
    Write(tree.root / "game.0123abcd.js", "hashed");
    struct Case {
        const char* target;
        const char* policy;
    };
    // v counts wherever it stands in the query, as in "?lang=en&v=7", but an empty value as in
    // "?v=" does not make the address versioned.
    const Case cases[] = {
        {"/", server::kCacheRevalidate},
        {"/index.html", server::kCacheRevalidate},
        {"/game.js", server::kCacheRevalidate},
        {"/game.js?v=3f2a9c1b", server::kCacheVersioned},
        {"/game.js?lang=en&v=7", server::kCacheVersioned},
        {"/game.js?v=", server::kCacheRevalidate},
        {"/game.0123abcd.js", server::kCacheVersioned},
    };
    for (const Case& c : cases) {
        const RawResponse response = Get(port, c.target);
        EXPECT_EQ(response.status, 200) << c.target;
        EXPECT_EQ(response.Header("cache-control"), c.policy) << c.target;
        EXPECT_FALSE(response.Header("etag").empty()) << c.target;
        EXPECT_FALSE(response.Header("last-modified").empty()) << c.target;
    }
}

TEST_F(ServerTest, AnswersARevalidationWith304UntilTheFileChanges) {
    const RawResponse first = Get(port, "/game.js");
    // The value keeps the quotes it was sent with, so it can go into If-None-Match unchanged and
    // take W/ in front.
    const std::string tag = first.Header("etag");
    const std::string modified = first.Header("last-modified");
    ASSERT_FALSE(tag.empty());

    struct Case {
        std::string headers;
        int status;
    };
    // If-None-Match may list several tags, matches a weak form of the same tag, and "*" matches
    // whatever exists. A date that cannot be parsed is ignored and gives the full answer, as does
    // one from before the file was written.
    const Case cases[] = {
        {"If-None-Match: " + tag + "\r\n", 304},
        {"If-None-Match: \"other\", W/" + tag + "\r\n", 304},
        {"If-None-Match: *\r\n", 304},
        {"If-None-Match: \"other\"\r\n", 200},
        {"If-Modified-Since: " + modified + "\r\n", 304},
        {"If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n", 200},
        {"If-Modified-Since: yesterday\r\n", 200},
        // The tag wins over the date when both are sent.
        {"If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified + "\r\n", 200},
    };
    for (const Case& c : cases) {
        const RawResponse response = Get(port, "/game.js", c.headers);
        EXPECT_EQ(response.status, c.status) << c.headers;
        // Both directions are checked: a 304 carries no body and a 200 carries one.
        EXPECT_EQ(response.body.empty(), c.status == 304) << c.headers;
    }

    // The new text is 23 bytes against 21 before, so the file differs in size as well as in
    // content, even if both writes get the same timestamp.
    Write(tree.root / "game.js", "console.log('rebuilt');");
    const RawResponse changed = Get(port, "/game.js", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "console.log('rebuilt');");
    EXPECT_NE(changed.Header("etag"), tag);
}

TEST_F(ServerTest, ServesOneByteRangeAndRefusesSeveral) {
    // notes.txt holds "notes".
    std::string thousand = "bytes=0-0";
    // Gives 1,001 ranges in a value of 3,009 characters: 9 for "bytes=0-0" and 3 for each ",0-".
    for (int i = 0; i < 1000; ++i) {
        thousand += ",0-";
    }
    struct Case {
        std::string range;
        int status;
        const char* body;
        const char* contentRange;
    };
    // The five bytes have offsets 0 to 4. "-2" means the last two, so 3-4; an end of 99 is cut to
    // 4, and a suffix of 99 to the whole file. "5-" starts past the end and "-0" asks for no
    // bytes, so both get 416, as does a list of ranges even when each one is valid alone.
    const Case cases[] = {
        {"bytes=1-3", 206, "ote", "bytes 1-3/5"},
        {"bytes=2-", 206, "tes", "bytes 2-4/5"},
        {"bytes=-2", 206, "es", "bytes 3-4/5"},
        {"bytes=3-99", 206, "es", "bytes 3-4/5"},
        {"bytes=-99", 206, "notes", "bytes 0-4/5"},
        {"bytes=5-", 416, nullptr, "bytes */5"},
        {"bytes=-0", 416, nullptr, "bytes */5"},
        {"bytes=0-1,3-4", 416, nullptr, "bytes */5"},
        {"bytes=0-,0-", 416, nullptr, "bytes */5"},
        {thousand, 416, nullptr, "bytes */5"},
        // Not a byte range: ignored, the whole file is sent.
        {"bytes=3-1", 200, "notes", ""},
        {"bytes=a-b", 200, "notes", ""},
        {"lines=1-2", 200, "notes", ""},
    };
    for (const Case& c : cases) {
        const RawResponse response = Get(port, "/notes.txt", "Range: " + c.range + "\r\n");
        EXPECT_EQ(response.status, c.status) << c.range;
        // A null body marks the 416 rows, whose text is left open.
        if (c.body != nullptr) {
            EXPECT_EQ(response.body, c.body) << c.range;
        }
        EXPECT_EQ(response.Header("content-range"), c.contentRange) << c.range;
    }
    // A range for an older copy of the file is ignored.
    EXPECT_EQ(Get(port, "/notes.txt", "Range: bytes=1-3\r\nIf-Range: \"old\"\r\n").status, 200);
}

TEST(ParseByteRange, HandlesNumbersPastAnyFile) {
    // The number has 23 digits and an unsigned 64-bit value holds at most 20. As a start it has to
    // count as past the end, not wrap to a small offset; as an end it is cut to the last byte, 9
    // of 10.
    const server::ByteRange huge = server::ParseByteRange("bytes=99999999999999999999999-", 10);
    EXPECT_EQ(huge.kind, server::ByteRange::Kind::Unsatisfiable);
    const server::ByteRange open = server::ParseByteRange("bytes=2-99999999999999999999999", 10);
    EXPECT_EQ(open.kind, server::ByteRange::Kind::Part);
    EXPECT_EQ(open.last, 9u);
    // An empty file has no byte 0, so even the smallest range cannot be satisfied.
    EXPECT_EQ(server::ParseByteRange("bytes=0-0", 0).kind, server::ByteRange::Kind::Unsatisfiable);
}

TEST(AcceptedCodings, ReadsWeightsAndWildcards) {
    struct Case {
        const char* header;
        bool brotli;
        bool gzip;
    };
    // A coding named in the header beats the wildcard: "gzip;q=0, *" refuses gzip and still
    // accepts brotli. Names match in either case but only as whole words, so "brotli" is not "br",
    // while "x-gzip" counts as gzip. A weight that cannot be read refuses its coding.
    const Case cases[] = {
        {"", false, false},
        {"gzip, deflate, br", true, true},
        {"BR;Q=1.0, GZIP", true, true},
        {"br;q=0", false, false},
        {"br;q=0.001", true, false},
        {"*;q=0.1", true, true},
        {"gzip;q=0, *", true, false},
        {"x-gzip", false, true},
        {"br;q=nonsense", false, false},
        {"brotli, gzipped", false, false},
    };
    for (const Case& c : cases) {
        const server::CodingChoice choice = server::AcceptedCodings(c.header);
        EXPECT_EQ(choice.brotli, c.brotli) << c.header;
        EXPECT_EQ(choice.gzip, c.gzip) << c.header;
    }
}

} // namespace

namespace {

// The path is checked, then the file it names turns into a symlink out of the folder before it is opened:
// what a writer into the served folder could race for.
TEST(ServeStaticFile, FollowsNoSymlinkThatAppearedAfterTheCheck) {
    servertest::TempTree tree;
    const fs::path root = server::CanonicalRoot(tree.root);
    struct Case {
        const char* name;
        const char* path;
        const char* swapped; // turned into a symlink to the secret, relative to the root
        const char* acceptEncoding;
        int status;
        const char* body; // of a 200
    };
    const Case cases[] = {
        {"the file itself", "/notes.txt", "notes.txt", "", 404, ""},
        {"a folder on the way", "/sub/data.json", "sub", "", 404, ""},
        // The copy is passed over: the file itself is sent, uncompressed.
        {"its compressed copy", "/game.js", "game.js.gz", "gzip", 200, "console.log('throw');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(tree.root / "game.js.gz", "GZIP");
        const server::ResolvedPath resolved = server::ResolveRequestPath(root, c.path, c.path);
        ASSERT_EQ(resolved.verdict, server::PathVerdict::Ok) << resolved.reason;
        const fs::path swapped = tree.root / c.swapped;
        const fs::path kept = tree.base / "kept";
        fs::rename(swapped, kept);
        fs::create_symlink(fs::is_directory(kept) ? tree.base : tree.secret, swapped);
        if (fs::is_directory(kept)) {
            Write(tree.base / "data.json", servertest::kSecret);
        }
        server::HttpRequest request;
        request.method = "GET";
        request.target = request.path = c.path;
        request.headers = {{"Accept-Encoding", c.acceptEncoding}};
        const server::HttpResponse response = server::ServeStaticFile(request, root, resolved.file);
        EXPECT_EQ(response.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(response.body, c.body);
            EXPECT_EQ(response.Header("Content-Encoding"), "");
        } else {
            EXPECT_NE(response.logLine.find("symlink"), std::string::npos) << response.logLine;
        }
        fs::remove(swapped);
        fs::rename(kept, swapped);
    }
}

} // namespace
