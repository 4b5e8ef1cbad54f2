// The table of picture types: each row's names lead back to it, and its writer and reader
// belong together.
#include "core/picture/picture_types.h"

#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace lantavue {
namespace {

TEST(PictureTypes, EachTypeIsFoundByItsExtensionInAnyCaseAndNothingElse) {
  std::set<int> saveIndexes;
  for (const PictureType& type : kPictureTypes) {
    EXPECT_EQ(pictureTypeOf(type.kind), &type);
    EXPECT_EQ(pictureTypeOf("/pics/a" + std::string(type.extension)), &type) << type.extension;
    std::string upper(type.extension);
    for (char& c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_EQ(pictureTypeOf("/pics/a" + upper), &type) << upper;
    EXPECT_EQ(pictureTypeOf("/pics" + std::string(type.extension) + "/a"), nullptr)
        << "a folder's extension is not the file's";
    saveIndexes.insert(type.saveIndex);
  }
  for (const char* other : {"a.jpeg", "a.tif", "a", "a.jpg.bak", ".jpgx"})
    EXPECT_EQ(pictureTypeOf(other), nullptr) << other;
  EXPECT_EQ(pictureTypeOf(PictureKind::None), nullptr);
  // The save dialog numbers every type once, from 1.
  EXPECT_EQ(saveIndexes.size(), kPictureTypes.size());
  EXPECT_EQ(*saveIndexes.begin(), 1);
  EXPECT_EQ(*saveIndexes.rbegin(), static_cast<int>(kPictureTypes.size()));
  for (std::size_t i = 0; i < kPictureTypes.size(); ++i)
    EXPECT_EQ(saveDialogTypes()[i]->saveIndex, static_cast<int>(i) + 1);
}

TEST(PictureTypes, WhatEachTypeWritesItsReaderReads) {
  std::mt19937 random(7);
  const Bitmap picture = test::randomBitmap(23, 17, PixelFormat::Bgr24, random);
  for (const PictureType& type : kPictureTypes) {
    const std::vector<std::uint8_t> bytes = type.encode(picture);
    MemorySource source(bytes);
    const Bitmap back = type.decode(source, nullptr);
    EXPECT_EQ(back.width(), picture.width()) << type.extension;
    EXPECT_EQ(back.height(), picture.height()) << type.extension;
  }
}

} // namespace
} // namespace lantavue
