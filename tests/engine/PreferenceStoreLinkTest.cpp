#include "engine/FilePreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"

#include <gtest/gtest.h>

using engine::FilePreferenceBackend;
using engine::PreferenceStore;
using prefs_test::ErrorLines;

namespace {

// A symbolic link where the save goes: the player keeps the save elsewhere (a synced folder).
class PreferenceStoreLinkTest : public prefs_test::QuietLogTest {
protected:
    std::unique_ptr<PreferenceStore> Open() {
        return std::make_unique<PreferenceStore>(std::make_unique<FilePreferenceBackend>(savePath));
    }
    prefs_test::TempFolder folder;
    std::filesystem::path savePath = folder.path / "save.txt";
};

TEST_F(PreferenceStoreLinkTest, ALinkIsFollowedToTheFileItLeadsToAndStaysALink) {
    const std::filesystem::path synced = folder.path / "synced";
    std::filesystem::create_directory(synced);
    // Relative, as `ln -s synced/real.txt save.txt` makes it; and the file is not there yet.
    std::filesystem::create_symlink("synced/real.txt", savePath);
    {
        auto store = Open();
        EXPECT_EQ(store->Count(), 0u);
        store->SetInt("level", 4);
        ASSERT_TRUE(store->Flush()) << store->LastError();
        store->SetInt("level", 5);
        ASSERT_TRUE(store->Flush()) << store->LastError();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(savePath));
    EXPECT_EQ(Open()->GetInt("level"), 5);
    EXPECT_NE(prefs_test::ReadFile(synced / "real.txt").find("int level 5\n"), std::string::npos);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];

    // A damaged target is set aside beside it, and the link then leads to the new save.
    prefs_test::WriteFile(synced / "real.txt", "not a save");
    auto store = Open();
    EXPECT_EQ(prefs_test::FilesStartingWith(synced, "real.txt.broken-").size(), 1u);
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Flush()) << store->LastError();
    EXPECT_TRUE(std::filesystem::is_symlink(savePath));
    EXPECT_EQ(Open()->GetInt("level"), 1);
}

TEST_F(PreferenceStoreLinkTest, ALinkThatLeadsNowhereIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"into a missing folder",
         [&] { std::filesystem::create_symlink(folder.path / "gone" / "save.txt", savePath); },
         "whose folder does not exist"},
        {"a loop", [&] { std::filesystem::create_symlink(savePath, savePath); }, "loop of links"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(savePath);
        c.make();
        engine::Log::Clear();
        auto store = Open();
        ASSERT_EQ(ErrorLines().size(), 1u) << c.what;
        EXPECT_NE(ErrorLines()[0].find(c.reported), std::string::npos) << ErrorLines()[0];
        store->SetInt("level", 3);
        EXPECT_FALSE(store->Flush()) << c.what;
        EXPECT_NE(store->LastError().find(c.reported), std::string::npos) << store->LastError();
        EXPECT_TRUE(std::filesystem::is_symlink(savePath)) << c.what << ": the link stays";
    }
}

} // namespace
