#include "core/files/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantavue {
namespace {

// Views handed out earlier stay whole while later texts fill block after block, whatever their
// size, and empty texts (which may come with no address at all) are kept too.
TEST(TextStoreTest, EveryViewKeepsItsTextAsTheStoreGrows) {
  TextStore store;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int i = 0; i < 20000; ++i) {
    texts.push_back(i % 1000 == 999 ? std::string(100000, static_cast<char>('a' + i % 26))
                                    : "name " + std::to_string(i));
    kept.push_back(i % 2 ? store.keep(texts.back()) : store.keep({"", texts.back(), {}}));
  }
  EXPECT_EQ(store.keep(std::string_view()), "");
  EXPECT_EQ(store.keep({std::string_view(), std::string_view()}), "");
  const std::string_view adopted = store.adopt(std::string(50, 'x'));
  const std::string_view shortAdopted = store.adopt("short");
  for (int i = 0; i < 1000; ++i)
    store.adopt("more " + std::to_string(i));
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(kept[i], texts[i]) << i;
  EXPECT_EQ(adopted, std::string(50, 'x'));
  EXPECT_EQ(shortAdopted, "short");
}

} // namespace
} // namespace lantavue
