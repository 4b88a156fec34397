#include "SimCommandLine.h"

#include "engine/FilePreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

struct SimRun {
    int status;
    std::string out;
    std::string err;
};

SimRun Sim(std::vector<std::string> args) {
    args.insert(args.begin(), "tollivar-sim");
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out, err;
    const int status = sim::RunSimCommandLine(
        static_cast<int>(argv.size()), argv.data(), [](const std::string&) { return sim::SceneRegistrar{}; },
        out, err);
    return {status, out.str(), err.str()};
}

class SaveCommandsTest : public prefs_test::QuietLogTest {
protected:
    prefs_test::TempFolder folder;
    std::string A() const { return (folder.path / "a.txt").string(); }
    std::string B() const { return (folder.path / "b.txt").string(); }
};

TEST_F(SaveCommandsTest, ExportImportPointsAndRestoreFromTheCommandLine) {
    std::filesystem::copy_file("tests/save/data/version1-save.txt", A());
    {
        engine::PreferenceStore b(std::make_unique<engine::FilePreferenceBackend>(B()));
        b.SetInt("level", 2);
        b.SetInt("firstInit", 1);
        ASSERT_TRUE(b.Flush());
    }
    const SimRun exported = Sim({"save", "export", "--save", A()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(exported.out.starts_with("TOLLIVAR1:")) << exported.out;
    const std::string stringFile = (folder.path / "game.tollivar").string();
    prefs_test::WriteFile(stringFile, exported.out);

    // A refused import names what is wrong and leaves the save as it was.
    const std::string cutFile = (folder.path / "cut.tollivar").string();
    prefs_test::WriteFile(cutFile, exported.out.substr(0, exported.out.size() / 2));
    const std::string bBefore = prefs_test::ReadFile(B());
    const SimRun refused = Sim({"save", "import", cutFile, "--save", B()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("cut off"), std::string::npos) << refused.err;
    EXPECT_EQ(prefs_test::ReadFile(B()), bBefore);

    const SimRun imported = Sim({"save", "import", stringFile, "--save", B()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported: level 6, money 2244.7422, rubies 4, influence 2\n");
    {
        engine::PreferenceStore a(std::make_unique<engine::FilePreferenceBackend>(A()));
        engine::PreferenceStore b(std::make_unique<engine::FilePreferenceBackend>(B()));
        EXPECT_EQ(a.Text(), b.Text()) << "to the last digit";
    }
    const SimRun points = Sim({"save", "points", "--save", B()});
    ASSERT_EQ(points.status, 0);
    EXPECT_TRUE(points.out.starts_with("0  ")) << points.out;
    EXPECT_NE(points.out.find("  import  level 2,"), std::string::npos) << points.out;

    EXPECT_EQ(Sim({"save", "restore", "5", "--save", B()}).status, 2);
    const SimRun restored = Sim({"save", "restore", "0", "--save", B()});
    ASSERT_EQ(restored.status, 0) << restored.err;
    engine::PreferenceStore b(std::make_unique<engine::FilePreferenceBackend>(B()));
    EXPECT_EQ(b.GetInt("level"), 2);
}

} // namespace
