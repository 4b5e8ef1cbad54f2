#include "core/picture/codecs/octree_quantiser.h"

#include "core/picture/codecs/bgr_rows.h"

#include <algorithm>

namespace lantavue {

ColourHistogram::ColourHistogram() : cells_(kCells) {}

ColourHistogram::ColourHistogram(const Bitmap& bitmap) : ColourHistogram() {
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(bitmap.width()) * 3);
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* bgr = bgrRow(bitmap, y, converted.data());
    for (std::int32_t x = 0; x < bitmap.width(); ++x, bgr += 3)
      add(bgr[2], bgr[1], bgr[0]);
  }
}

namespace {

constexpr int kDepth = ColourHistogram::kBits;

struct Node {
  std::array<std::int32_t, 8> children{-1, -1, -1, -1, -1, -1, -1, -1};
  ColourHistogram::Cell total; // the pixels of the whole subtree
  bool leaf = false;
};

class Octree {
public:
  explicit Octree(const ColourHistogram& histogram) : nodes_(1), levels_(kDepth) {
    levels_[0].push_back(0);
    const auto& cells = histogram.cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].count != 0)
        insert(i, cells[i]);
    }
  }

  void reduceTo(std::size_t maxColours) {
    for (int level = kDepth - 1; level >= 0 && leaves_ > maxColours; --level) {
      std::vector<std::int32_t>& candidates = levels_[static_cast<std::size_t>(level)];
      std::stable_sort(candidates.begin(), candidates.end(),
                       [this](std::int32_t a, std::int32_t b) {
                         return nodes_[static_cast<std::size_t>(a)].total.count <
                                nodes_[static_cast<std::size_t>(b)].total.count;
                       });
      for (std::size_t i = 0; i < candidates.size() && leaves_ > maxColours; ++i)
        merge(candidates[i]);
    }
  }

  std::vector<PaletteColour> colours() const {
    std::vector<PaletteColour> out;
    collect(0, out);
    return out;
  }

private:
  // The child index of a colour cell at `level`: one bit of each channel, red highest.
  static std::size_t branch(std::size_t cell, int level) {
    const int bit = kDepth - 1 - level;
    return ((cell >> (2 * kDepth + bit)) & 1u) << 2 | ((cell >> (kDepth + bit)) & 1u) << 1 |
           ((cell >> bit) & 1u);
  }

  void insert(std::size_t cell, const ColourHistogram::Cell& counts) {
    std::size_t node = 0;
    for (int level = 0; level < kDepth; ++level) {
      add(nodes_[node].total, counts);
      const std::size_t b = branch(cell, level);
      if (nodes_[node].children[b] < 0) {
        const auto child = static_cast<std::int32_t>(nodes_.size());
        nodes_[node].children[b] = child;
        nodes_.emplace_back();
        if (level + 1 < kDepth)
          levels_[static_cast<std::size_t>(level + 1)].push_back(child);
      }
      node = static_cast<std::size_t>(nodes_[node].children[b]);
    }
    nodes_[node].total = counts;
    nodes_[node].leaf = true;
    ++leaves_;
  }

  static void add(ColourHistogram::Cell& to, const ColourHistogram::Cell& from) {
    to.count += from.count;
    to.red += from.red;
    to.green += from.green;
    to.blue += from.blue;
  }

  // Deeper levels are merged first, so every child of this node is a leaf by now.
  void merge(std::int32_t index) {
    Node& node = nodes_[static_cast<std::size_t>(index)];
    std::size_t children = 0;
    for (std::int32_t& child : node.children) {
      if (child >= 0)
        ++children;
      child = -1;
    }
    node.leaf = true;
    leaves_ -= children - 1;
  }

  void collect(std::size_t index, std::vector<PaletteColour>& out) const {
    const Node& node = nodes_[index];
    if (node.leaf) {
      if (node.total.count == 0)
        return;
      const auto mean = [&](std::uint64_t sum) {
        return static_cast<std::uint8_t>((sum + node.total.count / 2) / node.total.count);
      };
      out.push_back(
          paletteColour(mean(node.total.red), mean(node.total.green), mean(node.total.blue)));
      return;
    }
    for (const std::int32_t child : node.children) {
      if (child >= 0)
        collect(static_cast<std::size_t>(child), out);
    }
  }

  std::vector<Node> nodes_;
  // The inner nodes of each level, the root at level 0.
  std::vector<std::vector<std::int32_t>> levels_;
  std::size_t leaves_ = 0;
};

} // namespace

std::vector<PaletteColour> octreeQuantise(const ColourHistogram& histogram,
                                          std::size_t maxColours) {
  Octree tree(histogram);
  tree.reduceTo(std::max<std::size_t>(maxColours, 1));
  return tree.colours();
}

} // namespace lantavue
