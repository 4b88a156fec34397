#include "engine/FilePreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileHooks;
using engine::FilePreferenceBackend;
using engine::PreferenceStore;
using prefs_test::ErrorLines;
using prefs_test::FilesStartingWith;
using prefs_test::ReadFile;
using prefs_test::WriteFile;

namespace {

class PreferenceStoreFileTest : public prefs_test::QuietLogTest {
protected:
    // Each call builds a new store with a backend of its own, so two stores share nothing here but
    // the file. That is how a test sees what is really on disk.
    std::unique_ptr<PreferenceStore> Open(FileHooks hooks = {}) {
        return std::make_unique<PreferenceStore>(
            std::make_unique<FilePreferenceBackend>(savePath, std::move(hooks)));
    }

    // Must stay above savePath: members are initialised in the order of declaration, and savePath
    // is built from folder.path.
    prefs_test::TempFolder folder;
    std::filesystem::path savePath = folder.path / "save.txt";
};

TEST_F(PreferenceStoreFileTest, ValuesAndKeysComeBackBitForBit) {
    // The values sit at the edges of float: the largest, the smallest normal, denormals, negative
    // zero, and 123456789, which a float can only hold as 123456792. The keys try what a format of
    // lines and spaces could trip over: spaces, a tab, a newline, a backslash, an empty key and
    // bytes that are not UTF-8.
    const std::vector<std::pair<std::string, float>> floats = {
        {"money", 1616.04f},
        {"tenth", 0.1f},
        {"big money", 3.0e38f},
        {"money after a long run", 123456789.0f},
        {"max", FLT_MAX},
        {"lowest", -FLT_MAX},
        {"smallest normal", FLT_MIN},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"other denormal", 1.0e-40f},
        {"negative zero", -0.0f},
        {"ключ 🎲 naïve", 2.5f},
        {"", 7.0f},
        {"tab\there\\and\nnewline", 1.0f / 3.0f},
        {"\xFF\xFE not utf-8", 16777216.0f},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"level", 3}, {"lowest int", INT_MIN}, {"highest int", INT_MAX}, {"minus one", -1}, {"zero", 0}};
    {
        // The block ends the first store, so what is checked below comes from the file.
        auto store = Open();
        for (const auto& [key, value] : floats) {
            store->SetFloat(key, value);
        }
        for (const auto& [key, value] : ints) {
            store->SetInt(key, value);
        }
        ASSERT_TRUE(store->Flush());
    }
    const std::string text = ReadFile(savePath);
    // The newlines on both sides pin the whole line. The floats must be written short: the float
    // nearest to 1616.04 is 1616.0400390625, and the text still has to read 1616.04.
    EXPECT_NE(text.find("\nint level 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfloat money 1616.04\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfloat tenth 0.1\n"), std::string::npos) << text;

    auto store = Open();
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    // The keys all differ, so 14 floats and 5 ints must give 19; fewer would mean that two keys
    // became one on the way.
    EXPECT_EQ(store->Count(), floats.size() + ints.size());
    for (const auto& [key, value] : floats) {
        ASSERT_TRUE(store->HasKey(key)) << key;
        // Compares bits because == takes -0.0 and 0.0 as equal, which would hide a lost sign. The
        // fallback 99 is none of the stored values, so a failed lookup cannot pass for a match.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key, 99.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << key << ": " << value;
    }
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
    }
    // Loading is not a change, so a store that has just been opened has nothing to flush.
    EXPECT_FALSE(store->Dirty());
}

TEST_F(PreferenceStoreFileTest, WritesOnlyOnFlushAndLeavesNoTempFile) {
    auto store = Open();
    store->SetInt("level", 1);
    EXPECT_FALSE(std::filesystem::exists(savePath));
    ASSERT_TRUE(store->Flush());
    store->SetInt("level", 2);
    // The first store already holds 2, but a new one still reads 1, since SetInt alone leaves the
    // file as it was.
    EXPECT_EQ(Open()->GetInt("level"), 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("level"), 2);
    // The prefix would also match "save.txt.tmp" and "save.txt.broken-...", so a count of 1 rules
    // out leftovers of both kinds.
    EXPECT_EQ(FilesStartingWith(folder.path, "save.txt").size(), 1u);
}

struct BrokenCase {
    // Becomes the end of the test's name, so GoogleTest allows just letters, digits and
    // underscores, and each name once.
    const char* name;
    // A std::string and not a char pointer, because the text may hold zero bytes.
    std::string text;
    const char* reported; // part of the logged reason
};

class BrokenFileTest : public PreferenceStoreFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, IsReportedKeptAsideAndTheStoreStartsEmpty) {
    const BrokenCase& c = GetParam();
    // Has to come before Open(), which reads the file and reports on it at once.
    WriteFile(savePath, c.text);
    auto store = Open();
    EXPECT_EQ(store->Count(), 0u);
    ASSERT_EQ(ErrorLines().size(), 1u);
    const std::string error = ErrorLines()[0];
    EXPECT_NE(error.find(savePath.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reported), std::string::npos) << error;

    // The broken file is moved and not copied: its old place is free, and the bytes under the new
    // name are the same as before.
    EXPECT_FALSE(std::filesystem::exists(savePath));
    const auto aside = FilesStartingWith(folder.path, "save.txt.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), c.text);
    EXPECT_NE(error.find(aside[0].string()), std::string::npos) << "the message names where the file went";

    // Playing on saves a fresh file next to the broken one.
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("level"), 1);
    // Saving again must not touch the copy set aside; it may be the player's one chance to rescue
    // something.
    EXPECT_EQ(ReadFile(aside[0]), c.text);
}

// A whole valid file of five lines: the header with the format version, three keys, and an end
// line that repeats the number of keys. The cut cases below are slices of it.
const std::string kGood = "tollivar-preferences 1\nint level 12\nfloat money 1616.04\nint ruby 40\nend 3\n";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(
        BrokenCase{"Empty", "", "empty file"},
        BrokenCase{"CutInALine", kGood.substr(0, kGood.find("1616") + 2), "cut off after line 3"},
        BrokenCase{"CutBeforeTheEndLine", kGood.substr(0, kGood.find("end")), "cut off"},
        BrokenCase{"CutInTheEndLine", kGood.substr(0, kGood.size() - 2), "line 5: bad key count"},
        BrokenCase{"Garbled",
                   std::string("\x7F"
                               "ELF\x02\x01\x00\x00\xFF\xFE",
                               10),
                   "line 1: not a preference file"},
        BrokenCase{"ForeignText", "level=12\nmoney=3\n", "line 1: not a preference file"},
        // Version 2 (with the checksum line) is today's; the newer one a later game may write is 3.
        BrokenCase{"NewerFormat", "tollivar-preferences 3\nend 0\n", "format version 3"},
        BrokenCase{"CheckedButCutOff", "tollivar-preferences 2\nend 0\n", "no checksum line"},
        BrokenCase{"BadInt", "tollivar-preferences 1\nint level 12x\nend 1\n", "line 2: bad int value"},
        BrokenCase{"IntOutOfRange", "tollivar-preferences 1\nint level 2147483648\nend 1\n", "line 2"},
        BrokenCase{"FloatOutOfRange", "tollivar-preferences 1\nfloat money 1e39\nend 1\n", "line 2"},
        BrokenCase{"NotANumber", "tollivar-preferences 1\nint level 4\nfloat gainBoss nan\nend 2\n",
                   "line 3: float value \"nan\" for key \"gainBoss\" is not a finite number"},
        BrokenCase{"Infinity", "tollivar-preferences 1\nfloat money inf\nend 1\n",
                   "line 2: float value \"inf\" for key \"money\" is not a finite number"},
        BrokenCase{"NegativeInfinitySpelledOut", "tollivar-preferences 1\nfloat money -infinity\nend 1\n",
                   "line 2: float value \"-infinity\" for key \"money\" is not a finite number"},
        BrokenCase{"NegativeNan", "tollivar-preferences 1\nfloat money -nan\nend 1\n",
                   "is not a finite number"},
        BrokenCase{"UnknownKind", "tollivar-preferences 1\nstring name bob\nend 1\n", "line 2: unknown kind"},
        BrokenCase{"MissingValue", "tollivar-preferences 1\nint level\nend 1\n", "line 2: expected"},
        BrokenCase{"DuplicateKey", "tollivar-preferences 1\nint a 1\nint a 2\nend 2\n",
                   "line 3: key \"a\" appears twice"},
        BrokenCase{"WrongCount", "tollivar-preferences 1\nint a 1\nend 2\n",
                   "line 3: end line says 2 keys, found 1"},
        BrokenCase{"TextAfterEnd", kGood + "int extra 1\n", "line 6: text after the end line"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreferenceStoreFileTest, AForeignFileIsNotEchoedIntoTheLog) {
    WriteFile(savePath, "user=ann password=hunter2\n");
    // The store is dropped at once; opening it is enough to produce the error.
    Open();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("line 1: not a preference file"), std::string::npos) << ErrorLines()[0];
    // What lies at the path may be some other program's file with secrets in it, so the message
    // gives the line number and the reason but not the text. Past a good header the messages do
    // quote, as the NotANumber case shows.
    EXPECT_EQ(ErrorLines()[0].find("hunter2"), std::string::npos) << ErrorLines()[0];
}

TEST_F(PreferenceStoreFileTest, AFailedFlushAfterASetAsideDoesNotSpeakOfAPreviousSave) {
    // Opening moves this file aside, so by the time of the flush nothing is left at the save path
    // that a message could call a previous save.
    WriteFile(savePath, "broken\n");
    bool failing = true;
    FileHooks hooks;
    // Captured by reference, so changing the flag later also changes the hook inside the store
    // that is already open.
    hooks.openTemp = [&failing](const char* path, int flags, mode_t mode) {
        if (failing) {
            // A hook fails the way the system call does, with -1 and errno; the text for ENOSPC is
            // looked for in LastError below.
            errno = ENOSPC;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    auto store = Open(hooks);
    store->SetInt("level", 1);
    // Drops the error about the file set aside, so that the one counted next comes from the flush.
    engine::Log::Clear();
    EXPECT_FALSE(store->Flush());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0].find("previous save"), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(ErrorLines()[0].find("nothing is saved there yet"), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(store->LastError().find("No space left on device"), std::string::npos) << store->LastError();

    // Once a save is in place, a failure keeps it.
    failing = false;
    ASSERT_TRUE(store->Flush());
    // A flush that succeeds also clears the error of the one before.
    EXPECT_TRUE(store->LastError().empty());
    failing = true;
    store->SetInt("level", 2);
    engine::Log::Clear();
    EXPECT_FALSE(store->Flush());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("the previous save is kept"), std::string::npos) << ErrorLines()[0];
}

// The second file must get a name of its own, even right after the first; a rename onto the same
// name would replace the first one.
TEST_F(PreferenceStoreFileTest, TwoBrokenFilesInARowAreBothKept) {
    WriteFile(savePath, "first broken\n");
    Open();
    WriteFile(savePath, "second broken\n");
    Open();
    const auto aside = FilesStartingWith(folder.path, "save.txt.broken-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> texts = {ReadFile(aside[0]), ReadFile(aside[1])};
    // Sorted by content, so the test does not depend on which name was given to which file.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first broken\n", "second broken\n"}));
}

// What a player may point the save at by mistake; none of it is a save, and none of it is moved.
struct NotAFileCase {
    const char* name;
    // Gets the save path and puts the wrong kind of thing there, before a store is opened.
    std::function<void(const std::filesystem::path&)> make;
    const char* reported;
};

class NotAFileTest : public PreferenceStoreFileTest, public ::testing::WithParamInterface<NotAFileCase> {};

// Every path under `folder` with its kind, and the text of the files.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // symlink_status looks at the link itself and not at its target, so a link that was
        // replaced by a file shows up as a difference.
        const auto type = entry.symlink_status().type();
        // Appended piece by piece: g++ 12 sees a false overlap (-Wrestrict) in a chain of + here.
        std::string line = entry.path().string();
        line += ' ';
        line += std::to_string(static_cast<int>(type));
        // Only regular files are read: opening a named pipe that has no writer would block the
        // test.
        if (type == std::filesystem::file_type::regular) {
            line += ' ';
            line += ReadFile(entry.path());
        }
        listing.push_back(line);
    }
    // A directory iterator promises no order, and two listings are compared as a whole.
    std::sort(listing.begin(), listing.end());
    return listing;
}

TEST_P(NotAFileTest, IsRefusedAndLeftUntouched) {
    GetParam().make(savePath);
    // Taken before Open(), so the comparison further down covers both the load and the refused
    // flush.
    const std::vector<std::string> before = Listing(folder.path);
    auto store = Open();
    EXPECT_EQ(store->Count(), 0u);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find(GetParam().reported), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(ErrorLines()[0].find("left untouched"), std::string::npos) << ErrorLines()[0];

    store->SetInt("level", 1);
    // A broken file is set aside and saving goes on; here nothing is moved, so the flush has to
    // refuse as long as the thing is in the way.
    EXPECT_FALSE(store->Flush()) << "a save in its place would bury it";
    EXPECT_TRUE(store->Dirty());
    EXPECT_NE(store->LastError().find(GetParam().reported), std::string::npos) << store->LastError();
    EXPECT_EQ(Listing(folder.path), before) << "nothing moved, set aside or written";

    // Moved away by the player, the place takes a save again.
    std::filesystem::rename(savePath, folder.path / "moved");
    // The refused flush left the change dirty, so it can be saved now without setting the value
    // again.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("level"), 1);
}

// Each case must be reported as what it is. For the link that means its target, a device, although
// the path itself holds a link.
INSTANTIATE_TEST_SUITE_P(
    Places, NotAFileTest,
    ::testing::Values(NotAFileCase{"Folder",
                                   [](const std::filesystem::path& at) {
                                       std::filesystem::create_directory(at);
                                       // A file inside the folder lets Listing notice if the
                                       // folder's content is touched, and not just the folder.
                                       WriteFile(at / "photo.png", "a player's own file");
                                   },
                                   "it is a folder, not a save file"},
                      // Opened for reading, a pipe with no writer would hold the game at start.
                      NotAFileCase{
                          "NamedPipe",
                          [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
                          "it is a named pipe, not a save file"},
                      NotAFileCase{"LinkToADevice",
                                   [](const std::filesystem::path& at) {
                                       // Reading /dev/null gives no bytes, so without a check of
                                       // the kind it would look like an empty, broken save, and
                                       // the link would be moved aside.
                                       std::filesystem::create_symlink("/dev/null", at);
                                   },
                                   "it is a device, not a save file"}),
    [](const auto& param) { return std::string(param.param.name); });

// The ways a save can fail while the old file must stay whole.
struct WriteFailure {
    const char* name;
    // Fills the hooks; `failing` turns the fault on and off.
    std::function<FileHooks(const bool& failing)> hooks;
    // Part of the logged reason; it shows that the flush failed at the intended step and not at an
    // earlier one.
    const char* reported;
};

class FailedWriteTest : public PreferenceStoreFileTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedWriteTest, KeepsTheOldFileAndTheChangesDirty) {
    {
        // Puts a good save in place without any fault, so that there is an old file to keep.
        auto first = Open();
        first->SetInt("level", 1);
        ASSERT_TRUE(first->Flush());
    }
    const std::string before = ReadFile(savePath);
    bool failing = true;
    // The hooks keep a reference to `failing`, so the flag is declared before the store and
    // outlives it.
    auto store = Open(GetParam().hooks(failing));
    store->SetInt("level", 2);
    EXPECT_FALSE(store->Flush());
    // Staying dirty is what lets the later flush write the change without another SetInt.
    EXPECT_TRUE(store->Dirty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find(GetParam().reported), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(ErrorLines()[0].find(savePath.string()), std::string::npos) << ErrorLines()[0];
    EXPECT_NE(ErrorLines()[0].find("the previous save is kept"), std::string::npos) << ErrorLines()[0];
    // In the ReadOnlyFileSystem case the removal fails as well, but with no old temp file that is
    // only a side effect; the message must name the real cause, the failed create.
    EXPECT_EQ(ErrorLines()[0].find("cannot remove"), std::string::npos) << "there was no old temp file";
    EXPECT_EQ(ReadFile(savePath), before);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "save.txt.tmp"))
        << "no half-written temp file left behind";

    // The next flush writes a fresh temp file from scratch.
    failing = false;
    // The same store recovers once the fault is gone; it does not have to be opened again.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->Dirty());
    EXPECT_EQ(Open()->GetInt("level"), 2);
}

// A read-only file system refuses to create the temp file, and to remove it even when there is
// none.
FileHooks ReadOnlyFileSystem(const bool& failing) {
    FileHooks hooks;
    // `failing` is itself a reference, so capturing it by reference reaches the test's own
    // variable and stays valid after this function has returned.
    hooks.removeTemp = [&failing](const char* path) {
        if (failing) {
            errno = EROFS;
            return -1;
        }
        // Without the fault the hook makes the real call, so the same hooks serve the flush that
        // should succeed.
        return ::unlink(path);
    };
    hooks.openTemp = [&failing](const char* path, int flags, mode_t mode) {
        if (failing) {
            errno = EROFS;
            return -1;
        }
        return ::open(path, flags, mode);
    };
    return hooks;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWriteTest,
    ::testing::Values(WriteFailure{"ReadOnlyFileSystem", ReadOnlyFileSystem, "cannot create"},
                      WriteFailure{"DiskFull",
                                   [](const bool& failing) {
                                       // Writes to /dev/full fail with ENOSPC, as on a full disk.
                                       FileHooks hooks;
                                       hooks.openTemp = [&failing](const char* path, int flags, mode_t mode) {
                                           // The open itself succeeds, so the fault strikes later,
                                           // when data goes out. No "save.txt.tmp" is created on
                                           // this path.
                                           return failing ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                                                          : ::open(path, flags, mode);
                                       };
                                       return hooks;
                                   },
                                   "No space left on device"},
                      WriteFailure{"TempFileSyncFails",
                                   [](const bool& failing) {
                                       FileHooks hooks;
                                       hooks.sync = [&failing](int fd, const std::string& path) {
                                           // The hook is called for the temp file and for the
                                           // folder; the ending tells them apart. Failing on the
                                           // temp file stops the flush before the rename, so the
                                           // old save stays in place.
                                           if (failing && path.ends_with(".tmp")) {
                                               errno = EIO;
                                               return -1;
                                           }
                                           return ::fsync(fd);
                                       };
                                       return hooks;
                                   },
                                   "cannot sync"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreferenceStoreFileTest, AnOldTempFileThatCannotBeRemovedIsNamed) {
    // Here an old temp file really exists, unlike in the read-only case above, so the failed
    // removal is the cause and has to be named.
    WriteFile(folder.path / "save.txt.tmp", "left by a save that failed");
    FileHooks hooks;
    hooks.removeTemp = [](const char*) {
        errno = EPERM;
        return -1;
    };
    auto store = Open(hooks);
    store->SetInt("level", 1);
    EXPECT_FALSE(store->Flush());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cannot remove the old temp file"), std::string::npos) << ErrorLines()[0];
}

TEST_F(PreferenceStoreFileTest, AFailedFolderSyncIsReportedAndTheSaveRetried) {
    bool failing = true;
    // Counts the folder syncs, to prove that the second flush does the whole save again.
    int folderSyncs = 0;
    FileHooks hooks;
    hooks.sync = [&](int fd, const std::string& path) {
        // What does not end in ".tmp" is the folder, synced after the rename so that the new name
        // itself survives a crash.
        if (!path.ends_with(".tmp")) {
            ++folderSyncs;
            if (failing) {
                errno = EIO;
                return -1;
            }
        }
        return ::fsync(fd);
    };
    auto store = Open(hooks);
    store->SetInt("level", 2);
    EXPECT_FALSE(store->Flush()) << "the rename is not durable, so the flush is not a success";
    // The new file may already be in place, but it could be lost in a power cut, so the change
    // must stay dirty and be saved again.
    EXPECT_TRUE(store->Dirty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cannot sync the folder"), std::string::npos) << ErrorLines()[0];
    failing = false;
    EXPECT_TRUE(store->Flush());
    // One sync for the flush that failed and one for the retry.
    EXPECT_EQ(folderSyncs, 2);
}

// Tries to flush into the read-only folder; gives what went wrong, or nothing.
std::string FlushIntoReadOnlyFolder(const std::filesystem::path& savePath, const std::string& before) {
    // After a fork the child has its own copy of the parent's log, so earlier lines are cleared
    // before errors are counted.
    engine::Log::Clear();
    PreferenceStore store(std::make_unique<FilePreferenceBackend>(savePath));
    store.SetInt("level", 2);
    // The outcome goes back as text and not through EXPECT, because a failure recorded in a forked
    // child would never reach the parent's test result.
    if (store.Flush()) {
        return "the flush succeeded";
    }
    if (!store.Dirty()) {
        return "the changes are no longer dirty";
    }
    const auto errors = ErrorLines();
    if (errors.size() != 1 || errors[0].find("Permission denied") == std::string::npos) {
        return "expected one error line about the permission, got " + std::to_string(errors.size());
    }
    if (ReadFile(savePath) != before) {
        return "the old file changed";
    }
    return {};
}

TEST_F(PreferenceStoreFileTest, AReadOnlyFolderFailsTheFlush) {
    {
        auto first = Open();
        first->SetInt("level", 1);
        ASSERT_TRUE(first->Flush());
    }
    const std::string before = ReadFile(savePath);
    // 0555 lets the folder be read and entered but not written, so no temp file can be created in
    // it, whatever the rights on the save file are.
    std::filesystem::permissions(folder.path, static_cast<std::filesystem::perms>(0555));
    // An ordinary user is stopped by the permissions, so the attempt can run right here without a
    // child.
    if (::geteuid() != 0) {
        EXPECT_EQ(FlushIntoReadOnlyFolder(savePath, before), "");
        return;
    }
    // Permissions do not stop root, so the attempt runs in a child that drops to an ordinary user.
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";
    }
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit in the end, so it neither runs the rest of the tests nor
    // cleans up the folder that the parent still uses.
    if (child == 0) {
        ::close(channel[0]);
        // The group has to change first: once the process has given up root's user id, it may no
        // longer set its group.
        std::string outcome = ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0
                                  ? FlushIntoReadOnlyFolder(savePath, before)
                                  : "could not drop to the user nobody";
        // Success is an empty string, which sends no bytes at all. The result is stored only to
        // quiet the warning about an unused value.
        const ssize_t ignored = ::write(channel[1], outcome.data(), outcome.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[256];
    // Reads until the child's end closes, in pieces of up to 256 bytes. This comes before waitpid,
    // so a child with a long message cannot hang on a full pipe while the parent waits for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed would send nothing, which looks the same as success, so the exit status
    // has to be checked as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(ReadFile(savePath), before);
}

TEST_F(PreferenceStoreFileTest, DefaultSavePathFollowsTheDataFolder) {
    // Puts a variable back when it goes out of scope, also when an assertion leaves the test
    // early. The environment belongs to the whole process, so a change left behind would reach
    // later tests.
    struct SavedEnv {
        std::string name;
        // Empty when the variable was not set, which is not the same as set to an empty text; the
        // destructor then unsets it.
        std::optional<std::string> value;
        ~SavedEnv() {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    };
    auto save = [](const char* name) {
        // The value is copied into a string at once, because a later setenv may make the pointer
        // from getenv invalid.
        const char* value = std::getenv(name);
        return SavedEnv{name, value ? std::optional<std::string>(value) : std::nullopt};
    };
    SavedEnv xdg = save("XDG_DATA_HOME");
    SavedEnv home = save("HOME");

    // Neither "data" nor "nested" exists yet, so DefaultSavePath has to create every level and not
    // just the last folder.
    const std::filesystem::path dataHome = folder.path / "data" / "nested";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    EXPECT_EQ(engine::DefaultSavePath(), dataHome / "tollivar" / "save.txt");
    EXPECT_TRUE(std::filesystem::is_directory(dataHome / "tollivar"));

    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    ::setenv("HOME", folder.path.c_str(), 1);
    // With the relative path ignored, the fallback is built from HOME, which points into the
    // temporary folder to keep the test away from the user's real save.
    EXPECT_EQ(engine::DefaultSavePath(), folder.path / ".local" / "share" / "tollivar" / "save.txt");
    ::unsetenv("XDG_DATA_HOME");
    // An unset variable must lead to the same place as a relative one.
    EXPECT_EQ(engine::DefaultSavePath(), folder.path / ".local" / "share" / "tollivar" / "save.txt");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path / ".local" / "share" / "tollivar"));
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
