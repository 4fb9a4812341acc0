#include "engine/collision/gx_collision_detector.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/base/gx_error_handler.h"

GX_COLLISION_DETECTOR::GX_COLLISION_DETECTOR(int32_t n)
    : sets_of_collidables_(static_cast<std::size_t>(std::max<int32_t>(n, 0))),
      clipping_(0.0, 0.0),
      draw_circumcircle_color_(gx_new_white_color()) {}

GX_COLLISION_DETECTOR::~GX_COLLISION_DETECTOR() {
    // A check or add_collision running below this destruction stops at once.
    *alive_ = false;
}

std::size_t GX_COLLISION_DETECTOR::index_of(int32_t i, const char* operation) const {
    if (i < 1 || i > count()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {std::string("GX_COLLISION_DETECTOR.") + operation + ": set " +
                                     std::to_string(i) + " outside 1.." + std::to_string(count())});
    }
    return static_cast<std::size_t>(i - 1);
}

const GX_COLLISION_DETECTOR::SET& GX_COLLISION_DETECTOR::set(int32_t i) const {
    return sets_of_collidables_[index_of(i, "set")];
}

void GX_COLLISION_DETECTOR::add(std::shared_ptr<GX_COLLIDABLE> c, int32_t i) {
    gx_require_object(c.get(), "GX_COLLISION_DETECTOR", "add", "collidable");
    const std::size_t index = index_of(i, "add");
    const GX_COLLIDABLE* added = c.get();
    sets_of_collidables_[index].push_back(std::move(c));
    if (walk_ != nullptr) walk_->bring_back(index, [&](const GX_COLLIDABLE* x) { return x == added; });
}

void GX_COLLISION_DETECTOR::add_all(const SET& list, int32_t i) {
    const std::size_t index = index_of(i, "add_all");
    SET& target = sets_of_collidables_[index];
    // All or nothing: the set is left as it was when one is missing.
    for (const std::shared_ptr<GX_COLLIDABLE>& c : list) gx_require_object(c.get(), "GX_COLLISION_DETECTOR", "add_all", "collidable");
    // The list may be one of the sets, even the target itself.
    const SET copy = list;
    target.insert(target.end(), copy.begin(), copy.end());
    if (walk_ != nullptr && !copy.empty()) {
        std::unordered_set<const GX_COLLIDABLE*> added;
        for (const std::shared_ptr<GX_COLLIDABLE>& c : copy) added.insert(c.get());
        walk_->bring_back(index, [&](const GX_COLLIDABLE* x) { return added.contains(x); });
    }
}

void GX_COLLISION_DETECTOR::remove(const GX_COLLIDABLE& c) {
    for (std::size_t i = 0; i < sets_of_collidables_.size(); ++i) {
        const auto erased = std::erase_if(sets_of_collidables_[i], [&](const std::shared_ptr<GX_COLLIDABLE>& item) {
            return item.get() == &c;
        });
        if (erased > 0 && walk_ != nullptr) walk_->take_out(i, c);
    }
}

void GX_COLLISION_DETECTOR::WALK::take_out(std::size_t i, const GX_COLLIDABLE& c) {
    const SET& s = sets[i];
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k].get() == &c && !gone[i][k]) {
            gone[i][k] = 1;
            ++gone_in_set[i];
        }
    }
}

template <class ADDED>
void GX_COLLISION_DETECTOR::WALK::bring_back(std::size_t i, const ADDED& added) {
    // Only a set that lost members during the walk can have one come back.
    if (gone_in_set[i] == 0) return;
    const SET& s = sets[i];
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (gone[i][k] && added(s[k].get())) {
            gone[i][k] = 0;
            --gone_in_set[i];
        }
    }
}

void GX_COLLISION_DETECTOR::check() {
    if (walk_ != nullptr) {
        // The inner check would empty the records of the outer one, which then
        // goes on and records its remaining pairs a second time.
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {std::string("GX_COLLISION_DETECTOR.check: called from inside its own check")});
    }
    last_collisions_.clear();
    // The shapes' tests may change the sets (a game object's own collides_with
    // may add or remove). The walk goes over the sets as they were when it
    // began, skips what was removed meanwhile and leaves what was added for
    // the next check. Whether a member is still there is one flag per member
    // of the copy, which remove, add and add_all keep up to date while the
    // walk runs, so a removal costs the walk nothing more per pair.
    WALK walk;
    walk.sets = sets_of_collidables_;
    const std::size_t n = walk.sets.size();
    walk.gone.resize(n);
    walk.gone_in_set.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) walk.gone[i].assign(walk.sets[i].size(), 0);
    walk_ = &walk;
    // A shape's call may destroy the detector: from then on nothing of it is
    // touched, and the walk ends.
    const std::shared_ptr<const bool> alive_holder = alive_;
    const bool& alive = *alive_holder;
    // Also when a shape's test throws: the detector stays usable.
    struct walk_end {
        GX_COLLISION_DETECTOR& detector;
        const bool& alive;
        ~walk_end() {
            if (alive) detector.walk_ = nullptr;
        }
    } end{*this, alive};

    // The copy and its flags keep their sizes for the whole walk.
    for (std::size_t i = 0; i < n; ++i) {
        const SET& set_a = walk.sets[i];
        const uint8_t* const gone_a = walk.gone[i].data();
        for (std::size_t ka = 0; ka < set_a.size(); ++ka) {
            const std::shared_ptr<GX_COLLIDABLE>& a = set_a[ka];
            if (gone_a[ka] || a->ignore()) continue;
            for (std::size_t j = i + 1; j < n; ++j) {
                const SET& set_b = walk.sets[j];
                const uint8_t* const gone_b = walk.gone[j].data();
                for (std::size_t kb = 0; kb < set_b.size(); ++kb) {
                    if (gone_a[ka]) break;
                    if (gone_b[kb]) continue;
                    const std::shared_ptr<GX_COLLIDABLE>& b = set_b[kb];
                    const GX_PAIR<bool, double> found = a->collision_and_time(*b, search_depth_);
                    if (!alive) return;
                    // A shape that left during its own test is not recorded.
                    if (gone_a[ka] || gone_b[kb]) continue;
                    if (found.first()) {
                        add_collision(a, b, found.second());
                    } else if (movement_check_ >= 1) {
                        check_movement(a, b, [&] { return !gone_a[ka] && !gone_b[kb]; }, alive);
                    }
                    if (!alive) return;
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
                                           const std::function<bool()>& both_still_in, const bool& alive) {
    // The settings are read before any shape is asked: the duplicates made
    // for the samples may destroy the detector.
    const int32_t levels = movement_check_;
    const int32_t depth = search_depth_;
    const GX_POLYGON_CONVEX_COLLIDABLE path_a = path_of(*a);
    const GX_POLYGON_CONVEX_COLLIDABLE path_b = path_of(*b);
    if (path_a.collides_with(path_b) || path_a.collides_with(*b) || path_b.collides_with(*a)) {
        const double t = a->movement_collision_time(*b, levels, depth);
        if (alive && t > 0.0 && t <= 1.0 && both_still_in()) add_collision(a, b, t);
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
    gx_require_object(a.get(), "GX_COLLISION_DETECTOR", "add_collision", "collidable");
    gx_require_object(b.get(), "GX_COLLISION_DETECTOR", "add_collision", "collidable");
    const std::shared_ptr<const bool> alive = alive_;
    GX_CONTACT_LIST contacts;
    if (t == 1.0) {
        contacts = a->find_collision(*b);
    } else {
        const auto copy_a = copy_at_time(*a, t);
        const auto copy_b = copy_at_time(*b, t);
        contacts = copy_a->find_collision(*copy_b);
    }
    // The shapes' calls above may have destroyed the detector.
    if (!*alive || contacts.empty()) return;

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
