#include "show/file_lookup.h"
#include "show/rotation_marker.h"
#include "show/shown_entry.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

using test::readFixture;
using test::ScratchFolder;

TEST(RotationMarker, OnlyTheFirstCharacterIsAMarker) {
  struct Case {
    const char* entry;
    int degrees;
    const char* name;
  };
  const Case cases[] = {
      {"~a.jpg", 90, "a.jpg"},
      {"+a.jpg", 180, "a.jpg"},
      {"%a.jpg", -90, "a.jpg"},
      {"a.jpg", 0, "a.jpg"},
      {"~~a.jpg", 90, "~a.jpg"},
      {"a~.jpg", 0, "a~.jpg"},
      {"", 0, ""},
      {"~", 90, ""},
  };
  for (const Case& c : cases) {
    // Only one character is taken, so "~~a.jpg" gives 90 degrees and the name "~a.jpg", and a lone
    // "~" gives 90 with an empty name.
    const MarkedName marked = splitMarker(c.entry);
    EXPECT_EQ(marked.degrees, c.degrees) << c.entry;
    EXPECT_EQ(marked.name, c.name) << c.entry;
  }
}

class LoadEntry : public ::testing::Test {
protected:
  ShownEntry load(std::string_view entry) { return loadEntry(folder.path(), entry, lookup); }

  // The test framework builds a new fixture object for each test, so neither the folder object nor
  // the lookup is shared between tests.
  ScratchFolder folder;
  FileLookup lookup;
};

TEST_F(LoadEntry, UnmarkedPictureIsLoadedAsStored) {
  folder.write("colour.jpg", readFixture("jpeg/colour.jpg"));
  const ShownEntry shown = load("colour.jpg");
  EXPECT_EQ(shown.status, EntryStatus::Loaded);
  EXPECT_EQ(shown.degrees, 0);
  EXPECT_EQ(shown.path, folder.file("colour.jpg"));
  EXPECT_FALSE(shown.bitmap.isEmpty());
  EXPECT_TRUE(shown.error.empty());
}

TEST_F(LoadEntry, MarkedPictureKeepsItsStoredSizeAndReportsTheTurn) {
  folder.write("Photo.JPG", readFixture("jpeg/colour.jpg"));
  const ShownEntry plain = load("Photo.JPG");
  const ShownEntry marked = load("~Photo.JPG");
  ASSERT_EQ(marked.status, EntryStatus::Loaded);
  EXPECT_EQ(marked.degrees, 90);
  // A quarter turn applied while loading would swap the sides, so the size is compared with the
  // same file loaded unmarked.
  EXPECT_EQ(marked.bitmap.width(), plain.bitmap.width());
  EXPECT_EQ(marked.bitmap.height(), plain.bitmap.height());
}

TEST_F(LoadEntry, NameIsFoundWithoutRegardToCase) {
  folder.write("Holiday.Jpg", readFixture("jpeg/colour.jpg"));
  const ShownEntry shown = load("%HOLIDAY.JPG");
  EXPECT_EQ(shown.status, EntryStatus::Loaded);
  EXPECT_EQ(shown.degrees, -90);
  // The path carries the spelling on disk, not the one in the entry.
  EXPECT_EQ(shown.path, folder.file("Holiday.Jpg"));
}

TEST_F(LoadEntry, MissingFileGivesTheLoweredPath) {
  const ShownEntry shown = load("+Gone.JPG");
  EXPECT_EQ(shown.status, EntryStatus::Missing);
  EXPECT_EQ(shown.degrees, 180);
  // With no file to take the spelling from, the path is the folder plus the entry's name in lower
  // case, without its marker.
  EXPECT_EQ(shown.path, folder.file("gone.jpg"));
  EXPECT_TRUE(shown.bitmap.isEmpty());
}

TEST_F(LoadEntry, DamagedOrMislabelledFileCarriesTheReadersReason) {
  folder.write("truncated.png", readFixture("png/truncated.png"));
  // Sound JPEG data under a .gif name has to fail, so the reader is chosen by the extension and
  // not by the content.
  folder.write("notreally.gif", readFixture("jpeg/colour.jpg"));
  for (const char* name : {"truncated.png", "notreally.gif"}) {
    const ShownEntry shown = load(name);
    EXPECT_EQ(shown.status, EntryStatus::Unreadable) << name;
    EXPECT_FALSE(shown.error.empty()) << name;
    EXPECT_TRUE(shown.bitmap.isEmpty()) << name;
    EXPECT_EQ(shown.path, folder.file(name));
  }
}

TEST_F(LoadEntry, OtherExtensionsAreFoundButNotRead) {
  // The bytes are the same JPEG that loads under .jpg, so the extension alone makes this
  // Unsupported, and no error text goes with it.
  folder.write("photo.jpeg", readFixture("jpeg/colour.jpg"));
  const ShownEntry shown = load("photo.jpeg");
  EXPECT_EQ(shown.status, EntryStatus::Unsupported);
  EXPECT_EQ(shown.path, folder.file("photo.jpeg"));
  EXPECT_TRUE(shown.bitmap.isEmpty());
  EXPECT_TRUE(shown.error.empty());
}

} // namespace
} // namespace lantavue
