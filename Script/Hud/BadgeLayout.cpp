/*
 * Turns the enemies' screen points into badge rectangles. LayOut sorts the points from left to
 * right, sets the height of the rows and lets Spread find the centres along a row; if one row
 * fails it does the work again with two. The results go back in the order of the input, and
 * nothing is kept between calls.
 */
#include "Script/Hud/BadgeLayout.h"

#include <algorithm>
#include <numeric>

#include "Engine/RectTransform.h"

namespace badge_layout {
namespace {

// Centres for badges of width w over the points' x (sorted), each kept within [lo, hi]; false if
// they cannot all keep their gaps.
bool Spread(const std::vector<float>& xs, float w, float left, float right, const Rules& rules,
            std::vector<float>& centres) {
  const size_t n = xs.size();
  centres.assign(n, 0);
  std::vector<float> lo(n), hi(n);
  // With a badge 100 wide and an inset of 0.25 the reach is 25: the centre may lie up to 25 to
  // either side of the point.
  const float reach = w * (0.5f - rules.inset);
  for (size_t i = 0; i < n; ++i) {
    lo[i] = std::max(xs[i] - reach, left + w * 0.5f);
    hi[i] = std::min(xs[i] + reach, right - w * 0.5f);
    // The ranges cross when a point is too near the picture's edge, or beyond it. Staying in the
    // picture then wins: with left 4 and width 100, a point at 10 gets its centre at 54.
    // std::clamp needs the picture to have room for one badge between its edges.
    if (lo[i] > hi[i]) lo[i] = hi[i] = std::clamp(xs[i], left + w * 0.5f, right - w * 0.5f);
  }
  // Width 100, gap 6, points 100 and 160: the first pass gives 100 and 206, the last centre is
  // pulled back to its limit 185, and the backward pass moves the first to 79, still above its
  // limit 75. Points 100 and 150 end at 69 and 175, below the limit, so the row fails.
  const float step = w + rules.gap;
  for (size_t i = 0; i < n; ++i) {
    centres[i] = std::clamp(xs[i], lo[i], hi[i]);
    if (i > 0) centres[i] = std::max(centres[i], centres[i - 1] + step);
  }
  if (n > 0) centres[n - 1] = std::min(centres[n - 1], hi[n - 1]);
  for (size_t i = n; i-- > 1;) centres[i - 1] = std::min(centres[i - 1], centres[i] - step);
  // The 0.01 absorbs float rounding, so an exact fit is not refused.
  for (size_t i = 0; i < n; ++i) {
    if (centres[i] < lo[i] - 0.01f || centres[i] > hi[i] + 0.01f) return false;
    if (i > 0 && centres[i] - centres[i - 1] < step - 0.01f) return false;
  }
  return true;
}

}  // namespace

std::vector<vt::Rect> LayOut(const std::vector<vt::Vector2>& points, vt::Vector2 badgeSize,
                             const vt::Rect& picture, const Rules& rules) {
  const size_t n = points.size();
  std::vector<vt::Rect> out(n);
  if (n == 0) return out;
  const float w = badgeSize.x, h = badgeSize.y;
  const float left = picture.x + rules.edge, right = picture.xMax() - rules.edge;
  const float floor = picture.y + rules.edge, ceiling = picture.yMax() - rules.edge;

  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return points[a].x < points[b].x; });
  float lowestFeet = points[0].y;
  for (const vt::Vector2& p : points) lowestFeet = std::min(lowestFeet, p.y);

  // One row, its top just under the lowest feet, lifted if it would leave the picture.
  auto placeRows = [&](int rows) {
    const float height = static_cast<float>(rows) * h + static_cast<float>(rows - 1) * rules.gap;
    float top = std::min(lowestFeet - rules.gap, ceiling);
    // The picture's lower edge wins over the feet: with feet at 50, height 40, gap 6 and floor 4,
    // one row has its top at 44, but two rows are lifted to 90.
    top = std::max(top, floor + height);
    bool fits = true;
    for (int row = 0; row < rows; ++row) {
      std::vector<size_t> members;
      // Neighbours in x order go to different rows, which doubles the room along each.
      for (size_t k = static_cast<size_t>(row); k < n; k += static_cast<size_t>(rows))
        members.push_back(order[k]);
      std::vector<float> xs, centres;
      for (size_t i : members) xs.push_back(points[i].x);
      // Spread stands first so that it runs, and fills the centres, even after an earlier row has
      // failed.
      fits = Spread(xs, w, left, right, rules, centres) && fits;
      const float rowTop = top - static_cast<float>(row) * (h + rules.gap);
      for (size_t k = 0; k < members.size(); ++k)
        out[members[k]] = vt::Rect(centres[k] - w * 0.5f, rowTop - h, w, h);
    }
    return fits;
  };
  // The second call overwrites all the rectangles of the first. Its answer is not looked at: two
  // rows are the last resort and stand as they come out.
  if (!placeRows(1)) placeRows(2);
  return out;
}

vt::Rect ScreenRectOf(const vt::Node& node) {
  return vt::UIRectOf(node);
}

}  // namespace badge_layout
