#include "core/show/file_lookup.h"
#include "core/show/rotation_marker.h"
#include "core/show/shown_entry.h"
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
    const MarkedName marked = splitMarker(c.entry);
    EXPECT_EQ(marked.degrees, c.degrees) << c.entry;
    EXPECT_EQ(marked.name, c.name) << c.entry;
  }
}

class LoadEntry : public ::testing::Test {
protected:
  ShownEntry load(std::string_view entry) { return loadEntry(folder.path(), entry, lookup); }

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
  EXPECT_EQ(marked.bitmap.width(), plain.bitmap.width());
  EXPECT_EQ(marked.bitmap.height(), plain.bitmap.height());
}

TEST_F(LoadEntry, NameIsFoundWithoutRegardToCase) {
  folder.write("Holiday.Jpg", readFixture("jpeg/colour.jpg"));
  const ShownEntry shown = load("%HOLIDAY.JPG");
  EXPECT_EQ(shown.status, EntryStatus::Loaded);
  EXPECT_EQ(shown.degrees, -90);
  EXPECT_EQ(shown.path, folder.file("Holiday.Jpg"));
}

TEST_F(LoadEntry, MissingFileGivesTheLoweredPath) {
  const ShownEntry shown = load("+Gone.JPG");
  EXPECT_EQ(shown.status, EntryStatus::Missing);
  EXPECT_EQ(shown.degrees, 180);
  EXPECT_EQ(shown.path, folder.file("gone.jpg"));
  EXPECT_TRUE(shown.bitmap.isEmpty());
}

TEST_F(LoadEntry, DamagedOrMislabelledFileCarriesTheReadersReason) {
  folder.write("truncated.png", readFixture("png/truncated.png"));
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
  folder.write("photo.jpeg", readFixture("jpeg/colour.jpg"));
  const ShownEntry shown = load("photo.jpeg");
  EXPECT_EQ(shown.status, EntryStatus::Unsupported);
  EXPECT_EQ(shown.path, folder.file("photo.jpeg"));
  EXPECT_TRUE(shown.bitmap.isEmpty());
  EXPECT_TRUE(shown.error.empty());
}

// The picture read ahead is asked for by the path of the file found, and only for a file that a
// reader would read; without one, the file is read as usual.
TEST_F(LoadEntry, TakesThePictureReadAheadForTheFileFound) {
  folder.write("Photo.jpg", readFixture("jpeg/colour.jpg"));
  folder.write("other.jpeg", readFixture("jpeg/colour.jpg"));
  std::vector<std::string> askedFor;
  const auto prepared = [&askedFor](const std::string& path) -> std::optional<Bitmap> {
    askedFor.push_back(path);
    return Bitmap(3, 2, PixelFormat::Bgr24);
  };
  const ShownEntry taken = loadEntry(folder.path(), "~PHOTO.JPG", lookup, prepared);
  EXPECT_EQ(taken.status, EntryStatus::Loaded);
  EXPECT_TRUE(taken.readAhead);
  EXPECT_EQ(taken.bitmap.width(), 3);
  EXPECT_EQ(taken.degrees, 90);
  EXPECT_EQ(askedFor, std::vector<std::string>{folder.file("Photo.jpg")});

  EXPECT_EQ(loadEntry(folder.path(), "gone.jpg", lookup, prepared).status, EntryStatus::Missing);
  EXPECT_EQ(loadEntry(folder.path(), "other.jpeg", lookup, prepared).status,
            EntryStatus::Unsupported);
  EXPECT_EQ(askedFor.size(), 1u);

  const ShownEntry read = loadEntry(folder.path(), "photo.jpg", lookup,
                                    [](const std::string&) { return std::nullopt; });
  EXPECT_EQ(read.status, EntryStatus::Loaded);
  EXPECT_FALSE(read.readAhead);
  EXPECT_EQ(read.bitmap.width(), load("photo.jpg").bitmap.width());
}

TEST_F(LoadEntry, LocatesWithoutReading) {
  folder.write("Photo.jpg", "not a picture at all");
  const EntryFile file = locateEntry(folder.path(), "%photo.JPG", lookup);
  EXPECT_EQ(file.path, folder.file("Photo.jpg"));
  EXPECT_EQ(file.kind, PictureKind::Jpeg);
  EXPECT_EQ(file.degrees, -90);
  EXPECT_EQ(file.name, "photo.JPG");
  EXPECT_TRUE(locateEntry(folder.path(), "gone.png", lookup).path.empty());
}

} // namespace
} // namespace lantavue
