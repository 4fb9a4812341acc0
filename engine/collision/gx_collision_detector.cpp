#include "engine/collision/gx_collision_detector.h"

#include <algorithm>
#include <string>

#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/base/gx_error_handler.h"

GX_COLLISION_DETECTOR::GX_COLLISION_DETECTOR(int32_t n)
    : sets_of_collidables_(static_cast<std::size_t>(std::max<int32_t>(n, 0))),
      clipping_(0.0, 0.0),
      draw_circumcircle_color_(gx_new_white_color()) {}

std::size_t GX_COLLISION_DETECTOR::index_of(int32_t i, const char* operation) const {
    if (i < 1 || i > count()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {std::string("GX_COLLISION_DETECTOR.") + operation + ": set " +
                                     std::to_string(i) + " outside 1.." + std::to_string(count())});
    }
    return static_cast<std::size_t>(i - 1);
}

void GX_COLLISION_DETECTOR::require_collidable(const GX_COLLIDABLE* c, const char* operation) {
    // A missing collidable would only show at the next check, far from the
    // call that put it there.
    if (c == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {std::string("GX_COLLISION_DETECTOR.") + operation + ": no collidable"});
    }
}

const GX_COLLISION_DETECTOR::SET& GX_COLLISION_DETECTOR::set(int32_t i) const {
    return sets_of_collidables_[index_of(i, "set")];
}

void GX_COLLISION_DETECTOR::add(std::shared_ptr<GX_COLLIDABLE> c, int32_t i) {
    require_collidable(c.get(), "add");
    sets_of_collidables_[index_of(i, "add")].push_back(std::move(c));
}

void GX_COLLISION_DETECTOR::add_all(const SET& list, int32_t i) {
    SET& target = sets_of_collidables_[index_of(i, "add_all")];
    // All or nothing: the set is left as it was when one is missing.
    for (const std::shared_ptr<GX_COLLIDABLE>& c : list) require_collidable(c.get(), "add_all");
    // The list may be one of the sets, even the target itself.
    const SET copy = list;
    target.insert(target.end(), copy.begin(), copy.end());
}

void GX_COLLISION_DETECTOR::remove(const GX_COLLIDABLE& c) {
    for (SET& s : sets_of_collidables_) {
        if (std::erase_if(s, [&](const std::shared_ptr<GX_COLLIDABLE>& item) { return item.get() == &c; }) > 0) {
            ++removals_;
        }
    }
}

bool GX_COLLISION_DETECTOR::is_in_set(const GX_COLLIDABLE& c, std::size_t i) const {
    const SET& s = sets_of_collidables_[i];
    return std::any_of(s.begin(), s.end(), [&](const std::shared_ptr<GX_COLLIDABLE>& item) { return item.get() == &c; });
}

void GX_COLLISION_DETECTOR::check() {
    last_collisions_.clear();
    // The shapes' tests may change the sets (a game object's own collides_with
    // may add or remove). The walk goes over the sets as they were when it
    // began, skips what was removed meanwhile and leaves what was added for
    // the next check. Removals are rare, so the sets are looked at only after one.
    const std::vector<SET> sets = sets_of_collidables_;
    const uint64_t removals_at_start = removals_;
    const auto still_in = [&](const GX_COLLIDABLE& c, std::size_t i) {
        return removals_ == removals_at_start || is_in_set(c, i);
    };
    const std::size_t n = sets.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::shared_ptr<GX_COLLIDABLE>& a : sets[i]) {
            if (!still_in(*a, i) || a->ignore()) continue;
            for (std::size_t j = i + 1; j < n; ++j) {
                for (const std::shared_ptr<GX_COLLIDABLE>& b : sets[j]) {
                    if (!still_in(*a, i)) break;
                    if (!still_in(*b, j)) continue;
                    const GX_PAIR<bool, double> found = a->collision_and_time(*b, search_depth_);
                    // A shape that left during its own test is not recorded.
                    if (!still_in(*a, i) || !still_in(*b, j)) continue;
                    if (found.first()) {
                        add_collision(a, b, found.second());
                    } else if (movement_check_ >= 1) {
                        check_movement(a, b, [&] { return still_in(*a, i) && still_in(*b, j); });
                    }
                }
            }
        }
    }
}

namespace {
// The segment travelled by the centre in the last move, as a degenerate polygon.
GX_POLYGON_CONVEX_COLLIDABLE path_of(const GX_COLLIDABLE& c) {
    const GX_VECTOR_2D middle = c.last_center().plus(c.center()).divided_by(2.0);
    return GX_POLYGON_CONVEX_COLLIDABLE(middle, {c.last_center(), c.center(), c.center()});
}
}  // namespace

void GX_COLLISION_DETECTOR::check_movement(const std::shared_ptr<GX_COLLIDABLE>& a,
                                           const std::shared_ptr<GX_COLLIDABLE>& b,
                                           const std::function<bool()>& both_still_in) {
    const GX_POLYGON_CONVEX_COLLIDABLE path_a = path_of(*a);
    const GX_POLYGON_CONVEX_COLLIDABLE path_b = path_of(*b);
    if (path_a.collides_with(path_b) || path_a.collides_with(*b) || path_b.collides_with(*a)) {
        const double t = a->movement_collision_time(*b, movement_check_, search_depth_);
        if (t > 0.0 && t <= 1.0 && both_still_in()) add_collision(a, b, t);
    }
}

namespace {
// A duplicate of c placed where c stood at time t of its last move.
std::unique_ptr<GX_COLLIDABLE> copy_at_time(const GX_COLLIDABLE& c, double t) {
    auto d = c.duplicate();
    const GX_VECTOR_2D back = c.last_center().minus(d->center()).times(1.0 - t);
    d->move_by(back.x(), back.y());
    return d;
}

std::shared_ptr<GX_COLLISION_COMPOSITION> group_holding(const GX_COLLISION_DETECTOR::GROUPS& groups,
                                                        const GX_COLLIDABLE& c) {
    for (const auto& g : groups) {
        if (g->has_collidable(c)) return g;
    }
    return nullptr;
}
}  // namespace

void GX_COLLISION_DETECTOR::add_collision(const std::shared_ptr<GX_COLLIDABLE>& a,
                                          const std::shared_ptr<GX_COLLIDABLE>& b, double t) {
    require_collidable(a.get(), "add_collision");
    require_collidable(b.get(), "add_collision");
    GX_CONTACT_LIST contacts;
    if (t == 1.0) {
        contacts = a->find_collision(*b);
    } else {
        const auto copy_a = copy_at_time(*a, t);
        const auto copy_b = copy_at_time(*b, t);
        contacts = copy_a->find_collision(*copy_b);
    }
    if (contacts.empty()) return;

    std::shared_ptr<GX_COLLISION_COMPOSITION> group_a = group_holding(last_collisions_, *a);
    std::shared_ptr<GX_COLLISION_COMPOSITION> group_b = group_holding(last_collisions_, *b);
    for (const GX_CONTACT& contact : contacts) {
        GX_COLLISION record(a, b, contact.first(), contact.second(), t);
        if (!group_a && !group_b) {
            group_a = std::make_shared<GX_COLLISION_COMPOSITION>();
            group_a->extend(std::move(record));
            last_collisions_.push_back(group_a);
        } else if (!group_a) {
            group_b->extend(std::move(record));
        } else if (!group_b || group_a == group_b) {
            group_a->extend(std::move(record));
        } else {
            // The record joins two groups into one.
            group_a->extend(std::move(record));
            group_a->put_front(*group_b);
            std::erase(last_collisions_, group_b);
            group_b = group_a;
        }
    }
}
