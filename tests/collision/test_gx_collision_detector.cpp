// The detector: sets, pairs from different sets only, records, groups of
// records that share collidables, search depth and the movement check.
#include "engine/collision/gx_collision_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_rectangle_collidable.h"
#include "engine/base/gx_error_handler.h"
#include "tests/support/storm_support.h"
#include "tests/support/refused_call.h"
#include "tests/support/test_support.h"

namespace {

using V = GX_VECTOR_2D;
using PTR = std::shared_ptr<GX_COLLIDABLE>;

PTR box(double cx, double cy, double w = 10, double h = 10) {
    return std::make_shared<GX_RECTANGLE_COLLIDABLE>(std::make_shared<V>(cx, cy), w, h);
}

// The pairs of a check as (first, second) object addresses, group by group.
using PAIRS = std::vector<std::vector<std::pair<const GX_COLLIDABLE*, const GX_COLLIDABLE*>>>;
PAIRS pairs_of(const GX_COLLISION_DETECTOR& d) {
    PAIRS result;
    for (const auto& group : d.last_collisions()) {
        result.emplace_back();
        for (const GX_COLLISION& r : *group) {
            result.back().emplace_back(r.collidables().first().get(), r.collidables().second().get());
        }
    }
    return result;
}

// The pairs of a check by one-letter names, "MB MC ...", groups in order.
std::string named_pairs(const GX_COLLISION_DETECTOR& d,
                        std::initializer_list<std::pair<const GX_COLLIDABLE*, char>> names) {
    auto name = [&](const GX_COLLIDABLE* x) {
        for (const auto& [p, n] : names) {
            if (p == x) return n;
        }
        return '?';
    };
    std::string found;
    for (const auto& group : pairs_of(d)) {
        for (const auto& [first, second] : group) {
            if (!found.empty()) found += ' ';
            found += name(first);
            found += name(second);
        }
    }
    return found;
}

TEST(CollisionDetectorSets, NewDetectorIsEmpty) {
    GX_COLLISION_DETECTOR d(2);
    EXPECT_EQ(d.count(), 2);
    EXPECT_TRUE(d.set(1).empty());
    EXPECT_TRUE(d.set(2).empty());
    EXPECT_EQ(d.search_depth(), 0);
    EXPECT_EQ(d.movement_check(), 0);
    EXPECT_EQ(d.zoom_factor(), 1.0);
    EXPECT_TRUE(d.filled());
    EXPECT_FALSE(d.draw_circumcircle());
    EXPECT_EQ(d.draw_circumcircle_color()->red(), 255);
    EXPECT_EQ(d.clipping().x(), 0.0);
    d.check();
    EXPECT_TRUE(d.last_collisions().empty());
}

TEST(CollisionDetectorSets, AddAllKeepsOrderAndRemoveTakesEveryOccurrence) {
    GX_COLLISION_DETECTOR d(2);
    const PTR a = box(0, 0), b = box(1, 0), c = box(2, 0);
    d.add(a, 1);
    d.add_all({b, a, c}, 1);
    d.add(a, 2);
    ASSERT_EQ(d.set(1).size(), 4u);
    EXPECT_EQ(d.set(1)[1], b);
    EXPECT_EQ(d.set(1)[3], c);
    d.remove(*a);
    EXPECT_EQ(d.set(1), (GX_COLLISION_DETECTOR::SET{b, c}));
    EXPECT_TRUE(d.set(2).empty());
    const PTR stranger = box(0, 0);
    d.remove(*stranger);
    EXPECT_EQ(d.set(1).size(), 2u);
}

TEST(CollisionDetectorSets, AnIndexOutsideTheSetsIsAnError) {
    gx_test::scoped_work_dir dir;
    GX_COLLISION_DETECTOR d(2);
    EXPECT_THROW(d.add(box(0, 0), 3), GX_ERROR_EXCEPTION);
    EXPECT_THROW(d.add(box(0, 0), 0), GX_ERROR_EXCEPTION);
    EXPECT_THROW(d.add_all({box(0, 0)}, -1), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::should_never_happen);
    EXPECT_NE(error_handler().last_error_message().find("add_all: set -1 outside 1..2"), std::string::npos);
    EXPECT_TRUE(d.set(1).empty());
    EXPECT_TRUE(d.set(2).empty());
}

// A game object: a rectangle whose drawable part is built before its box.
class late_made_box : public GX_RECTANGLE_COLLIDABLE {
public:
    void make_around(std::shared_ptr<V> c) { make(std::move(c), 4, 4); }
};

// Every pointer the collision classes take, in a constructor or a setter: a
// missing one is refused where it is handed in, so that no check, record or
// drawing meets it later; what was there stays.
TEST(CollisionPointersHandedIn, AMissingOneIsAnErrorWhereItIsHandedIn) {
    gx_test::scoped_work_dir dir;
    GX_COLLISION_DETECTOR d(2);
    const PTR a = box(0, 0), b = box(1, 0);
    d.add(a, 1);
    d.add(b, 2);
    const auto red = gx_new_color(255, 0, 0);
    a->set_color(red);
    a->set_draw_circumcircle_color(red);
    late_made_box late;
    struct null_case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const null_case cases[] = {
        {"add", [&] { d.add(nullptr, 1); }, "GX_COLLISION_DETECTOR.add: no collidable"},
        {"add_all", [&] { d.add_all({b, nullptr}, 1); }, "GX_COLLISION_DETECTOR.add_all: no collidable"},
        {"add_collision", [&] { d.add_collision(a, nullptr, 1.0); },
         "GX_COLLISION_DETECTOR.add_collision: no collidable"},
        {"composition member", [&] { GX_COLLIDABLE_COMPOSITION(V(0, 0), {a, nullptr}); },
         "GX_COLLIDABLE_COMPOSITION.make: no collidable"},
        {"rectangle centre", [] { GX_RECTANGLE_COLLIDABLE(std::shared_ptr<V>(), 4, 4); },
         "GX_RECTANGLE_COLLIDABLE.make: no centre vector"},
        {"a game object's centre", [&] { late.make_around(nullptr); },
         "GX_RECTANGLE_COLLIDABLE.make: no centre vector"},
        {"colour", [&] { a->set_color(nullptr); }, "GX_COLLIDABLE.set_color: no colour"},
        {"circumcircle colour", [&] { a->set_draw_circumcircle_color(nullptr); },
         "GX_COLLIDABLE.set_draw_circumcircle_color: no colour"},
        {"record's first", [&] { GX_COLLISION(nullptr, b, nullptr, nullptr, 1.0); },
         "GX_COLLISION.make: no collidable"},
        {"record's second", [&] { GX_COLLISION(a, nullptr, nullptr, nullptr, 1.0); },
         "GX_COLLISION.make: no collidable"},
    };
    for (const null_case& c : cases) gx_test::expect_refused(c.name, c.call, c.message);
    EXPECT_EQ(a->color(), red);
    EXPECT_EQ(a->draw_circumcircle_color(), red);
    // The holder is a free slot for the user, and none is its value at creation.
    a->set_holder(nullptr);
    EXPECT_EQ(a->holder(), nullptr);
    EXPECT_EQ(d.set(1), GX_COLLISION_DETECTOR::SET{a});
    EXPECT_EQ(d.set(2), GX_COLLISION_DETECTOR::SET{b});
    d.check();
    EXPECT_EQ(pairs_of(d), (PAIRS{{{a.get(), b.get()}}}));
}

TEST(CollisionDetectorCheck, OnlyPairsFromDifferentSetsLowerSetFirst) {
    const PTR a = box(0, 0), b = box(5, 0);
    GX_COLLISION_DETECTOR same(2);
    same.add(a, 1);
    same.add(b, 1);
    same.check();
    EXPECT_TRUE(same.last_collisions().empty());

    GX_COLLISION_DETECTOR d(2);
    d.add(b, 2);
    d.add(a, 1);
    d.check();
    ASSERT_EQ(d.last_collisions().size(), 1u);
    const auto& group = *d.last_collisions()[0];
    ASSERT_EQ(group.count(), 1);
    EXPECT_EQ(group.item(1).collidables().first(), a);
    EXPECT_EQ(group.item(1).collidables().second(), b);
    EXPECT_EQ(group.item(1).time(), 1.0);
    // B = [0, 10] x [-5, 5] reaches A's right edge within its height: (right of A, cy of B).
    ASSERT_NE(group.item(1).collision_point(), nullptr);
    EXPECT_EQ(group.item(1).collision_point()->x(), 5.0);
    EXPECT_EQ(group.item(1).collision_point()->y(), 0.0);
    EXPECT_EQ(group.item(1).collision_direction()->y(), 1.0);
}

TEST(CollisionDetectorCheck, AnEmptyContactStillGivesARecord) {
    // Side by side, same height: they overlap, the contact is empty.
    GX_COLLISION_DETECTOR d(2);
    d.add(box(0, 0), 1);
    d.add(box(10, 0), 2);
    d.check();
    ASSERT_EQ(d.last_collisions().size(), 1u);
    const GX_COLLISION& r = d.last_collisions()[0]->item(1);
    EXPECT_EQ(r.collision_point(), nullptr);
    EXPECT_EQ(r.collision_direction(), nullptr);
}

TEST(CollisionDetectorCheck, ACompositionTouchingWithNoMemberGivesNoRecord) {
    // Within the composition's circumcircle, clear of both members.
    auto k = std::make_shared<GX_COLLIDABLE_COMPOSITION>(
        V(0, 0), GX_COLLIDABLE_COMPOSITION::MEMBERS{box(-20, 0), std::make_shared<GX_CIRCLE_COLLIDABLE>(V(20, 0), 5)});
    GX_COLLISION_DETECTOR d(2);
    d.add(k, 1);
    d.add(std::make_shared<GX_CIRCLE_COLLIDABLE>(V(27, 0), 5), 2);
    d.add(box(0, 0, 4, 4), 2);
    d.check();
    ASSERT_EQ(d.last_collisions().size(), 1u);
    EXPECT_EQ(d.last_collisions()[0]->count(), 1);
    EXPECT_EQ(d.last_collisions()[0]->item(1).collidables().second()->shape_kind(), GX_SHAPE_KIND::circle);
}

TEST(CollisionDetectorCheck, IgnoreIsReadForTheLowerSetOnly) {
    const PTR ignored = box(0, 0), other = box(5, 0);
    ignored->set_ignore(true);
    GX_COLLISION_DETECTOR lower(2);
    lower.add(ignored, 1);
    lower.add(other, 2);
    lower.check();
    EXPECT_TRUE(lower.last_collisions().empty());

    GX_COLLISION_DETECTOR higher(2);
    higher.add(ignored, 2);
    higher.add(other, 1);
    higher.check();
    EXPECT_EQ(higher.last_collisions().size(), 1u);
}

TEST(CollisionDetectorCheck, ACollidableInTwoSetsIsRecordedTwice) {
    const PTR a = box(0, 0), b = box(5, 0);
    GX_COLLISION_DETECTOR d(3);
    d.add(a, 1);
    d.add(b, 2);
    d.add(b, 3);
    d.check();
    // (A, B) from sets 1-2 and 1-3, and B against itself from sets 2-3.
    const PAIRS expected{{{a.get(), b.get()}, {a.get(), b.get()}, {b.get(), b.get()}}};
    EXPECT_EQ(pairs_of(d), expected);
}

TEST(CollisionDetectorGroups, RecordsSharingCollidablesAreGrouped) {
    struct group_case {
        const char* name;
        // Boxes 10 wide on y = 0 at these x, with their set numbers.
        std::vector<std::pair<double, int32_t>> boxes;
        // Expected groups as indices into boxes.
        std::vector<std::vector<std::pair<int, int>>> groups;
    };
    const group_case cases[] = {
        {"A touches B and C of one set", {{0, 1}, {9, 2}, {-9, 2}}, {{{0, 1}, {0, 2}}}},
        {"apart pairs give groups in the order found", {{0, 1}, {100, 1}, {5, 2}, {105, 2}},
         {{{0, 2}}, {{1, 3}}}},
        // Sets 1: A(0), B(36); 2: C(9), D(27); 3: E(18). Pairs in check order:
        // (A, C) -> G1; (B, D) -> G2; (C, E) -> G1; (D, E): D in G2, E in G1: the
        // record joins G2 and G1's records go to its front; G1 is dropped.
        {"a record that joins two groups", {{0, 1}, {36, 1}, {9, 2}, {27, 2}, {18, 3}},
         {{{0, 2}, {2, 4}, {1, 3}, {3, 4}}}},
    };
    for (const auto& c : cases) {
        std::vector<PTR> boxes;
        int32_t sets = 0;
        for (const auto& [x, set] : c.boxes) sets = std::max(sets, set);
        GX_COLLISION_DETECTOR d(sets);
        for (const auto& [x, set] : c.boxes) {
            boxes.push_back(box(x, 0));
            d.add(boxes.back(), set);
        }
        d.check();
        PAIRS expected;
        for (const auto& g : c.groups) {
            expected.emplace_back();
            for (const auto& [i, j] : g) expected.back().emplace_back(boxes[i].get(), boxes[j].get());
        }
        EXPECT_EQ(pairs_of(d), expected) << c.name;
    }
}

TEST(CollisionDetectorGroups, AFirstRecordJoinsTheGroupOfItsSecondCollidable) {
    // A (set 1) touches C only, B (set 2) touches C (set 3): (A, C), then (B, C).
    const PTR a = box(0, 0), b = box(30, 0), c = box(15, 0, 20, 10);
    GX_COLLISION_DETECTOR d(3);
    d.add(a, 1);
    d.add(b, 2);
    d.add(c, 3);
    d.check();
    const PAIRS expected{{{a.get(), c.get()}, {b.get(), c.get()}}};
    EXPECT_EQ(pairs_of(d), expected);
}

TEST(CollisionDetectorGroups, HandedOutGroupsOutliveTheNextCheck) {
    const PTR a = box(0, 0), b = box(5, 0);
    GX_COLLISION_DETECTOR d(2);
    d.add(a, 1);
    d.add(b, 2);
    d.check();
    const auto kept = d.last_collisions()[0];
    d.remove(*b);
    d.check();
    EXPECT_TRUE(d.last_collisions().empty());
    ASSERT_EQ(kept->count(), 1);
    EXPECT_TRUE(kept->has_collidable(*a));
    EXPECT_TRUE(kept->has_collidable(*b));
    EXPECT_FALSE(kept->has_collidable(*box(0, 0))) << "identity, not equal shapes";
}

// A box whose first test against another shape runs a hook (a game object
// reacting inside its own collides_with).
// Its first contacts and its first duplicate may run hooks too.
class meddling_box : public GX_RECTANGLE_COLLIDABLE {
public:
    meddling_box() : GX_RECTANGLE_COLLIDABLE(std::make_shared<V>(0, 0), 10, 10) {}
    bool collides_with(const GX_COLLIDABLE& other) const override {
        if (hook) std::exchange(hook, nullptr)();
        return GX_RECTANGLE_COLLIDABLE::collides_with(other);
    }
    GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const override {
        if (contacts_hook) std::exchange(contacts_hook, nullptr)();
        return GX_RECTANGLE_COLLIDABLE::find_collision(other);
    }
    std::unique_ptr<GX_COLLIDABLE> duplicate() const override {
        if (duplicate_hook) std::exchange(duplicate_hook, nullptr)();
        return GX_RECTANGLE_COLLIDABLE::duplicate();
    }
    mutable std::function<void()> hook, contacts_hook, duplicate_hook;
};

// A meddler M and A in set 1, B, C and D in set 2; pairs are named by letter.
struct meddled_sets {
    std::shared_ptr<meddling_box> meddler = std::make_shared<meddling_box>();
    PTR m = meddler, a = box(0, 0), b = box(0, 0), cc = box(0, 0), dd = box(0, 0);
    GX_COLLISION_DETECTOR d{2};
    meddled_sets() {
        d.add(m, 1);
        d.add(a, 1);
        d.add_all({b, cc, dd}, 2);
    }
    std::string pairs() {
        return named_pairs(d, {{m.get(), 'M'}, {a.get(), 'A'}, {b.get(), 'B'}, {cc.get(), 'C'}, {dd.get(), 'D'}});
    }
    std::size_t pairs_of_a_new_check() {
        d.check();
        std::size_t next = 0;
        for (const auto& group : d.last_collisions()) next += static_cast<std::size_t>(group->count());
        return next;
    }
};

TEST(CollisionDetectorChangedFromItsOwnCheck, TheCheckWalksTheSetsAsTheyWereAndSkipsWhatLeft) {
    // Set 1: M (the meddler), A; set 2: B, C, D; all overlap. M's first test
    // is against B.
    struct change_case {
        const char* name;
        std::function<void(GX_COLLISION_DETECTOR&, const PTR& m, std::vector<PTR>& added)> change;
        const char* expected;           // this check's pairs
        std::size_t expected_next_pairs;  // the next check's
    };
    const change_case cases[] = {
        {"adds many to the set being walked",
         [](GX_COLLISION_DETECTOR& d, const PTR&, std::vector<PTR>& added) {
             for (int k = 0; k < 100; ++k) {
                 added.push_back(box(0, 0));
                 d.add(added.back(), 2);
             }
         },
         "MB MC MD AB AC AD", 2 * 103},
        {"adds to the set of the shape under test",
         [](GX_COLLISION_DETECTOR& d, const PTR&, std::vector<PTR>& added) {
             for (int k = 0; k < 100; ++k) {
                 added.push_back(box(0, 0));
                 d.add(added.back(), 1);
             }
         },
         "MB MC MD AB AC AD", 102 * 3},
        {"removes itself", [](GX_COLLISION_DETECTOR& d, const PTR& m, std::vector<PTR>&) { d.remove(*m); },
         "AB AC AD", 3},
        {"removes a later member of the other set",
         [](GX_COLLISION_DETECTOR& d, const PTR&, std::vector<PTR>&) { d.remove(*d.set(2)[1]); }, "MB MD AB AD",
         4},
        {"empties every set",
         [](GX_COLLISION_DETECTOR& d, const PTR&, std::vector<PTR>&) {
             while (!d.set(1).empty()) d.remove(*d.set(1).front());
             while (!d.set(2).empty()) d.remove(*d.set(2).front());
         },
         "", 0},
        {"removes B and puts it back", [](GX_COLLISION_DETECTOR& d, const PTR&, std::vector<PTR>&) {
             const PTR b = d.set(2)[0];
             d.remove(*b);
             d.add(b, 2);
         },
         "MB MC MD AB AC AD", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meddled_sets sets;
        auto& [meddler, m, a, b, cc, dd, d] = sets;
        std::vector<PTR> added;
        meddler->hook = [&] { c.change(d, m, added); };
        d.check();

        EXPECT_EQ(sets.pairs(),
                  c.expected);

        const std::size_t next = sets.pairs_of_a_new_check();
        EXPECT_EQ(next, c.expected_next_pairs);
    }
}

// A check from inside a shape's test of the same detector is refused; the
// running check is left as it was.
TEST(CollisionDetectorChangedFromItsOwnCheck, ACheckFromInsideItsOwnCheckIsRefused) {
    gx_test::scoped_work_dir dir;
    struct reentry_case {
        const char* name;
        bool shape_catches;
        const char* expected;  // the outer check's pairs
    };
    const reentry_case cases[] = {
        {"the shape catches the error: the check goes on, each pair once", true, "MB MC MD AB AC AD"},
        {"the error leaves the check", false, "MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meddled_sets sets;
        auto& [meddler, m, a, b, cc, dd, d] = sets;
        // The first pair is recorded before the meddler's second test checks again.
        std::function<void()> check_again = [&] {
            error_handler().clear_last_error();
            if (!c.shape_catches) return d.check();
            EXPECT_THROW(d.check(), GX_ERROR_EXCEPTION);
        };
        meddler->hook = [&] { meddler->hook = check_again; };
        if (c.shape_catches) {
            d.check();
        } else {
            EXPECT_THROW(d.check(), GX_ERROR_EXCEPTION);
        }
        EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::should_never_happen);
        EXPECT_NE(error_handler().last_error_message().find("GX_COLLISION_DETECTOR.check: called from inside its own check"),
                  std::string::npos);

        EXPECT_EQ(sets.pairs(),
                  c.expected);

        // The detector is usable again, sets untouched.
        const std::size_t next = sets.pairs_of_a_new_check();
        EXPECT_EQ(next, 6u);
    }
}

// A copy would share the running check's walk (a removal from it made the
// original skip a pair, and a later removal wrote past the finished walk); a
// moved-from detector would go on checking into sets it no longer has.
TEST(CollisionDetectorOwnership, ADetectorIsNeitherCopiedNorMoved) {
    EXPECT_FALSE(std::is_copy_constructible_v<GX_COLLISION_DETECTOR>);
    EXPECT_FALSE(std::is_copy_assignable_v<GX_COLLISION_DETECTOR>);
    EXPECT_FALSE(std::is_move_constructible_v<GX_COLLISION_DETECTOR>);
    EXPECT_FALSE(std::is_move_assignable_v<GX_COLLISION_DETECTOR>);
}

// A detector started from another's sets, from inside that one's check, is
// independent of the running check both ways.
TEST(CollisionDetectorOwnership, ADetectorMadeFromTheSetsDuringACheckIsIndependent) {
    meddled_sets sets;
    auto& [meddler, m, a, b, cc, dd, d] = sets;
    GX_COLLISION_DETECTOR other(2);
    meddler->hook = [&] {
        other.add_all(d.set(1), 1);
        other.add_all(d.set(2), 2);
        other.remove(*cc);
        other.check();
        d.remove(*dd);
        other.remove(*b);
    };
    d.check();
    EXPECT_EQ(sets.pairs(), "MB MC AB AC") << "D left the original, C only the other";
    const auto name = [&](const GX_COLLISION_DETECTOR& x) {
        return named_pairs(x, {{m.get(), 'M'}, {a.get(), 'A'}, {b.get(), 'B'}, {cc.get(), 'C'}, {dd.get(), 'D'}});
    };
    EXPECT_EQ(name(other), "MB MD AB AD");
    EXPECT_EQ(other.set(2), (GX_COLLISION_DETECTOR::SET{dd}));
    other.check();
    EXPECT_EQ(name(other), "MD AD");
}

// A shape's call destroys the detector that is checking it (a level dropped
// or replaced while its objects react): the check ends right after that
// call, tests and records nothing more and touches nothing of the detector.
TEST(CollisionDetectorDestroyedFromItsOwnCheck, TheCheckEndsAfterTheCallThatDestroyedIt) {
    gx_test::scoped_work_dir dir;
    enum class where { first_test, second_test, contacts, duplicate, movement_check };
    struct destroy_case {
        const char* name;
        where call;
        bool replace;             // a new detector takes the old one's place
        bool throws;              // the shape's call throws after it
        std::size_t tests_made;   // all shapes' tests until the check ended
    };
    const destroy_case cases[] = {
        {"by the first test", where::first_test, false, false, 1},
        {"by a test after a pair was recorded", where::second_test, false, false, 2},
        {"replaced by a test", where::second_test, true, false, 2},
        {"by the contacts of a recorded pair", where::contacts, false, false, 1},
        {"replaced by the contacts of a recorded pair", where::contacts, true, false, 1},
        {"by a duplicate for the search depth", where::duplicate, false, false, 1},
        {"by a test, which then throws", where::second_test, false, true, 2},
        {"replaced by a test, which then throws", where::second_test, true, true, 2},
        {"by a composition's member duplicated for the movement check", where::movement_check, false, false, 1},
    };
    struct counted_box : meddling_box {
        explicit counted_box(std::size_t& count) : count_(count) {}
        bool collides_with(const GX_COLLIDABLE& other) const override {
            ++count_;
            return meddling_box::collides_with(other);
        }
        std::size_t& count_;
    };
    for (const destroy_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set 1: M, A; set 2: B, C, D, all on one spot; every test is counted.
        std::size_t tests = 0;
        std::vector<std::shared_ptr<counted_box>> boxes;
        for (int k = 0; k < 5; ++k) boxes.push_back(std::make_shared<counted_box>(tests));
        auto d = std::make_unique<GX_COLLISION_DETECTOR>(2);
        d->add(boxes[0], 1);
        d->add(boxes[1], 1);
        d->add_all({boxes[2], boxes[3], boxes[4]}, 2);
        GX_COLLISION_DETECTOR* const replaced = d.get();
        const auto destroy = [&] {
            if (c.replace) {
                d = std::make_unique<GX_COLLISION_DETECTOR>(2);
            } else {
                d.reset();
            }
            if (c.throws) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"the shape gives up"});
        };
        std::shared_ptr<GX_COLLIDABLE_COMPOSITION> composition;
        switch (c.call) {
            case where::first_test: boxes[0]->hook = destroy; break;
            case where::second_test: boxes[0]->hook = [&] { boxes[0]->hook = destroy; }; break;
            case where::contacts: boxes[0]->contacts_hook = destroy; break;
            case where::duplicate:
                d->set_search_depth(2);
                // B moved onto M: the depth places the collision in time with duplicates.
                boxes[2]->move_by(30, 0);
                boxes[2]->move_by(-30, 0);
                boxes[0]->duplicate_hook = destroy;
                break;
            case where::movement_check: {
                // A composition that crossed M during its move and is far from
                // it now: the movement check duplicates it, and its member.
                auto member = std::make_shared<meddling_box>();
                member->duplicate_hook = destroy;
                composition = std::make_shared<GX_COLLIDABLE_COMPOSITION>(
                    V(0, 0), GX_COLLIDABLE_COMPOSITION::MEMBERS{member});
                composition->move_by(-100, 0);
                composition->move_by(200, 0);
                while (!d->set(2).empty()) d->remove(*d->set(2).front());
                d->add(composition, 2);
                d->set_movement_check(1);
                break;
            }
        }
        if (c.throws) {
            EXPECT_THROW(replaced->check(), GX_ERROR_EXCEPTION);
        } else {
            replaced->check();
        }
        EXPECT_EQ(tests, c.tests_made);
        ASSERT_EQ(d != nullptr, c.replace);
        if (c.replace) {
            // The new detector knows nothing of the old one's check.
            EXPECT_TRUE(d->last_collisions().empty());
            d->add(boxes[0], 1);
            d->add(boxes[2], 2);
            d->check();
            EXPECT_EQ(pairs_of(*d), (PAIRS{{{boxes[0].get(), boxes[2].get()}}}));
        }
    }
}

// add_collision called on its own: a shape's contacts destroy the detector.
TEST(CollisionDetectorDestroyedFromItsOwnCheck, AddCollisionRecordsNothingForADetectorItsShapeDestroyed) {
    auto d = std::make_unique<GX_COLLISION_DETECTOR>(2);
    const auto m = std::make_shared<meddling_box>();
    const PTR b = box(0, 0);
    d->add(m, 1);
    d->add(b, 2);
    d->check();
    m->contacts_hook = [&] { d.reset(); };
    GX_COLLISION_DETECTOR* const gone = d.get();
    gone->add_collision(m, b, 1.0);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(m.use_count(), 1) << "no record holds it";
}

TEST(CollisionDetectorSets, AddAllOfASetIntoItselfDoublesIt) {
    GX_COLLISION_DETECTOR d(2);
    for (int k = 0; k < 20; ++k) d.add(box(k, 0), 1);
    d.add_all(d.set(1), 1);
    d.add_all(d.set(1), 2);
    ASSERT_EQ(d.set(1).size(), 40u);
    EXPECT_EQ(d.set(1)[20], d.set(1)[0]);
    EXPECT_EQ(d.set(1)[39], d.set(1)[19]);
    EXPECT_EQ(d.set(2), d.set(1));
}

TEST(CollisionDetectorTiming, SearchDepthPlacesTheRecordInTheMove) {
    struct depth_case {
        const char* name;
        double from_x, to_x;
        bool recorded;
        double t;
    };
    // A still box at 0; B moves from from_x to to_x; both 10 wide.
    const depth_case cases[] = {
        {"moved in: one of the eighths", 30, 0, true, 0.75},
        {"overlapping at both ends", 5, 0, true, 1.0},
        {"left it during the move: time 0", 0, 30, true, 0.0},
    };
    for (const auto& c : cases) {
        const PTR a = box(0, 0);
        const PTR b = box(c.from_x, 0);
        b->move_by(c.to_x - c.from_x, 0);
        GX_COLLISION_DETECTOR d(2);
        d.set_search_depth(3);
        d.add(a, 1);
        d.add(b, 2);
        d.check();
        ASSERT_EQ(d.last_collisions().size(), c.recorded ? 1u : 0u) << c.name;
        EXPECT_EQ(d.last_collisions()[0]->item(1).time(), c.t) << c.name;
    }
}

TEST(CollisionDetectorTiming, ContactsAreTakenWhereTheShapesStoodAtThatTime) {
    // B moved from x = 0 to 30 and no longer touches A: its record has time 0,
    // and the contact is that of B at x = 0 on top of A: equal boxes, empty.
    // With B moved from x = 5 to 30 instead, B stood at 5 at time 0: (right of A, cy of B).
    const PTR a = box(0, 0);
    const PTR b = box(5, 0);
    b->move_by(25, 0);
    GX_COLLISION_DETECTOR d(2);
    d.set_search_depth(2);
    d.add(a, 1);
    d.add(b, 2);
    d.check();
    ASSERT_EQ(d.last_collisions().size(), 1u);
    const GX_COLLISION& r = d.last_collisions()[0]->item(1);
    EXPECT_EQ(r.time(), 0.0);
    ASSERT_NE(r.collision_point(), nullptr);
    EXPECT_EQ(r.collision_point()->x(), 5.0);
    EXPECT_EQ(b->center().x(), 30.0) << "the collidables themselves stay";
}

TEST(CollisionDetectorMovement, AFastObjectCrossingAThinWall) {
    struct wall_case {
        const char* name;
        int32_t movement_check, search_depth;
        bool recorded;
        double t;
    };
    // A 4 x 4 box jumps from x = 0 to 100 across a wall 2 wide at x = 50.
    const wall_case cases[] = {
        {"without the movement check it passes through", 0, 0, false, 0},
        {"one level finds it at half the move", 1, 0, true, 0.5},
        // rest = 3 - 1 = 2 steps on [0, 1/2]: 1/4 (x 25) no, 3/8 (37.5) no.
        {"with a search depth the time is refined", 1, 3, true, 0.5},
    };
    for (const auto& c : cases) {
        const PTR fast = box(0, 0, 4, 4);
        fast->move_by(100, 0);
        const PTR wall = box(50, 0, 2, 100);
        GX_COLLISION_DETECTOR d(2);
        d.set_movement_check(c.movement_check);
        d.set_search_depth(c.search_depth);
        d.add(fast, 1);
        d.add(wall, 2);
        d.check();
        ASSERT_EQ(d.last_collisions().size(), c.recorded ? 1u : 0u) << c.name;
        if (!c.recorded) continue;
        const GX_COLLISION& r = d.last_collisions()[0]->item(1);
        EXPECT_EQ(r.time(), c.t) << c.name;
        // At t = 1/2 the box [48, 52] spans the wall's width: (cx of wall, cy of box).
        ASSERT_NE(r.collision_point(), nullptr) << c.name;
        EXPECT_EQ(r.collision_point()->x(), 50.0) << c.name;
        EXPECT_EQ(r.collision_point()->y(), 0.0) << c.name;
    }
}

TEST(CollisionDetectorMovement, PathsThatMissGiveNothing) {
    // The box moves parallel to the wall, never near it.
    const PTR fast = box(0, 0, 4, 4);
    fast->move_by(0, 100);
    GX_COLLISION_DETECTOR d(2);
    d.set_movement_check(3);
    d.add(fast, 1);
    d.add(box(50, 0, 2, 100), 2);
    d.check();
    EXPECT_TRUE(d.last_collisions().empty());
}

TEST(CollisionDetectorMovement, AMoverCrossingACircle) {
    // Path polygons have edges of length zero; they must not hide the circle.
    const PTR fast = box(0, 0, 2, 2);
    fast->move_by(100, 0);
    GX_COLLISION_DETECTOR d(2);
    d.set_movement_check(2);
    d.add(std::make_shared<GX_CIRCLE_COLLIDABLE>(V(50, 1), 3), 1);
    d.add(fast, 2);
    d.check();
    ASSERT_EQ(d.last_collisions().size(), 1u);
    EXPECT_EQ(d.last_collisions()[0]->item(1).time(), 0.5);
}

// --- A storm of changes from inside the detector's own checks ---------------
//
// Shapes whose tests add, remove, re-add, copy sets into sets, empty sets,
// hand in a missing collidable, start a check of their own, start and check
// another detector from the running one's sets, and replace the detector
// with a new one (which destroys the running one), at random moments of a
// check; every check is compared with a plain walk of the same rules (the
// sets as they were, each member looked up in the current sets before it is
// used, the walk ending after the call that destroyed the detector) over a
// model of the sets to which the same changes happen. Shapes are boxes
// crowded into a small square, so that most pairs touch.

// The sets a change goes to: the detector or the model.
class storm_target {
public:
    virtual ~storm_target() = default;
    virtual const GX_COLLISION_DETECTOR::SET& set(int32_t i) const = 0;
    virtual void add(const PTR& c, int32_t i) = 0;
    virtual void add_all(const GX_COLLISION_DETECTOR::SET& list, int32_t i) = 0;
    virtual void remove(const GX_COLLIDABLE& c) = 0;
    // A check from inside a check, and an add_all with a missing member:
    // both refused by the detector, nothing for the model.
    virtual void check_inside() = 0;
    virtual void add_all_with_a_missing_member(const PTR& c, int32_t i) = 0;
    // Another detector made from the current sets, with c moved to its set
    // i, and checked: nothing for the model.
    virtual void copy_and_check(const PTR& c, int32_t i) = 0;
    // A new detector takes the place of the running one, with the current
    // sets or with empty ones; the running check ends.
    virtual void replace(bool keep_sets) = 0;
};

struct storm_change {
    enum kind_type {
        remove,
        add,
        remove_and_add_back,
        add_all,
        empty_set,
        remove_nth,
        check_inside,
        add_missing,
        copy_and_check,
        replace,
        replace_with_empty_sets
    };
    kind_type kind;
    int shape;
    int32_t set, other_set;
    std::size_t nth;
};

struct storm_world {
    storm_target* target = nullptr;  // none: tests change nothing
    // Per shape: its changes by the number of its test; its tests so far.
    std::vector<std::vector<std::vector<storm_change>>> scripts;
    std::vector<std::size_t> tests;
    std::vector<PTR> shapes;
    std::vector<std::pair<const GX_COLLIDABLE*, const GX_COLLIDABLE*>> log;

    void apply(const storm_change& c) {
        storm_target& t = *target;
        switch (c.kind) {
            case storm_change::remove: t.remove(*shapes[c.shape]); break;
            case storm_change::add: t.add(shapes[c.shape], c.set); break;
            case storm_change::remove_and_add_back:
                t.remove(*shapes[c.shape]);
                t.add(shapes[c.shape], c.set);
                break;
            case storm_change::add_all: t.add_all(t.set(c.set), c.other_set); break;
            case storm_change::empty_set:
                while (!t.set(c.set).empty()) t.remove(*t.set(c.set).front());
                break;
            case storm_change::remove_nth:
                if (!t.set(c.set).empty()) t.remove(*t.set(c.set)[c.nth % t.set(c.set).size()]);
                break;
            case storm_change::check_inside: t.check_inside(); break;
            case storm_change::add_missing: t.add_all_with_a_missing_member(shapes[c.shape], c.set); break;
            case storm_change::copy_and_check: {
                // The other detector's tests are not this check's: they run
                // no scripts and go to no log.
                const auto kept_log = std::move(log);
                log.clear();
                target = nullptr;
                t.copy_and_check(shapes[c.shape], c.set);
                target = &t;
                log = kept_log;
                break;
            }
            case storm_change::replace: t.replace(true); break;
            case storm_change::replace_with_empty_sets: t.replace(false); break;
        }
    }
};

class storm_box : public GX_RECTANGLE_COLLIDABLE {
public:
    storm_box(storm_world& world, int id, double x, double y, double w, double h)
        : GX_RECTANGLE_COLLIDABLE(std::make_shared<V>(x, y), w, h), world_(world), id_(id) {}
    bool collides_with(const GX_COLLIDABLE& other) const override {
        world_.log.emplace_back(this, &other);
        if (world_.target != nullptr) {
            const std::size_t n = world_.tests[id_]++;
            const auto& script = world_.scripts[id_];
            if (n < script.size()) {
                for (const storm_change& c : script[n]) world_.apply(c);
            }
        }
        return GX_RECTANGLE_COLLIDABLE::collides_with(other);
    }

private:
    storm_world& world_;
    const int id_;
};

std::vector<GX_COLLISION_DETECTOR::SET> sets_of(const GX_COLLISION_DETECTOR& d) {
    std::vector<GX_COLLISION_DETECTOR::SET> sets;
    for (int32_t i = 1; i <= d.count(); ++i) sets.push_back(d.set(i));
    return sets;
}

class model_target;

class detector_target : public storm_target {
public:
    explicit detector_target(std::unique_ptr<GX_COLLISION_DETECTOR>& holder) : holder_(holder) {}
    const GX_COLLISION_DETECTOR::SET& set(int32_t i) const override { return holder_->set(i); }
    void add(const PTR& c, int32_t i) override { holder_->add(c, i); }
    void add_all(const GX_COLLISION_DETECTOR::SET& list, int32_t i) override { holder_->add_all(list, i); }
    void remove(const GX_COLLIDABLE& c) override { holder_->remove(c); }
    void check_inside() override { refused("a check inside the check", [&] { holder_->check(); }); }
    void add_all_with_a_missing_member(const PTR& c, int32_t i) override {
        refused("add_all with a missing member", [&] { holder_->add_all({c, nullptr}, i); });
    }
    void copy_and_check(const PTR& c, int32_t i) override;
    void replace(bool keep_sets) override {
        auto fresh = std::make_unique<GX_COLLISION_DETECTOR>(holder_->count());
        if (keep_sets) {
            for (int32_t k = 1; k <= holder_->count(); ++k) fresh->add_all(holder_->set(k), k);
        }
        holder_ = std::move(fresh);
        replaced = true;
    }
    std::vector<std::string> faults;
    bool replaced = false;  // during the last check

private:
    void refused(const char* what, const std::function<void()>& call) {
        error_handler().clear_last_error();
        try {
            call();
            faults.push_back(std::string(what) + " was not refused");
        } catch (const GX_ERROR_EXCEPTION&) {
            if (error_handler().last_error_code() != GX_ERROR_CODES::should_never_happen) {
                faults.push_back(std::string(what) + ": code " + std::to_string(error_handler().last_error_code()));
            }
        }
    }
    std::unique_ptr<GX_COLLISION_DETECTOR>& holder_;
};

class model_target : public storm_target {
public:
    explicit model_target(std::vector<GX_COLLISION_DETECTOR::SET> sets) : sets(std::move(sets)) {}
    const GX_COLLISION_DETECTOR::SET& set(int32_t i) const override { return sets[static_cast<std::size_t>(i - 1)]; }
    void add(const PTR& c, int32_t i) override { sets[static_cast<std::size_t>(i - 1)].push_back(c); }
    void add_all(const GX_COLLISION_DETECTOR::SET& list, int32_t i) override {
        const GX_COLLISION_DETECTOR::SET copy = list;
        auto& s = sets[static_cast<std::size_t>(i - 1)];
        s.insert(s.end(), copy.begin(), copy.end());
    }
    void remove(const GX_COLLIDABLE& c) override {
        for (auto& s : sets) std::erase_if(s, [&](const PTR& x) { return x.get() == &c; });
    }
    void check_inside() override {}
    void add_all_with_a_missing_member(const PTR&, int32_t) override {}
    void copy_and_check(const PTR&, int32_t) override {}
    void replace(bool keep_sets) override {
        stopped = true;
        if (!keep_sets) {
            for (auto& s : sets) s.clear();
        }
    }

    // The plain walk; the records go to `records` (a detector used only for
    // its grouping).
    void check(GX_COLLISION_DETECTOR& records) {
        stopped = false;
        const std::vector<GX_COLLISION_DETECTOR::SET> walked = sets;
        const auto in = [&](const GX_COLLIDABLE& c, std::size_t i) {
            return std::any_of(sets[i].begin(), sets[i].end(), [&](const PTR& x) { return x.get() == &c; });
        };
        for (std::size_t i = 0; i < walked.size(); ++i) {
            for (const PTR& a : walked[i]) {
                if (!in(*a, i) || a->ignore()) continue;
                for (std::size_t j = i + 1; j < walked.size(); ++j) {
                    for (const PTR& b : walked[j]) {
                        if (!in(*a, i)) break;
                        if (!in(*b, j)) continue;
                        const bool found = a->collision_and_time(*b, 0).first();
                        if (stopped) return;
                        if (found && in(*a, i) && in(*b, j)) records.add_collision(a, b, 1.0);
                    }
                }
            }
        }
    }
    std::vector<GX_COLLISION_DETECTOR::SET> sets;
    bool stopped = false;  // the detector was replaced
};

void detector_target::copy_and_check(const PTR& c, int32_t i) {
    const std::vector<GX_COLLISION_DETECTOR::SET> before = sets_of(*holder_);
    auto other = std::make_unique<GX_COLLISION_DETECTOR>(holder_->count());
    for (int32_t k = 1; k <= holder_->count(); ++k) other->add_all(holder_->set(k), k);
    other->remove(*c);
    other->add(c, i);
    model_target expected(before);
    expected.remove(*c);
    expected.add(c, i);
    if (sets_of(*other) != expected.sets) faults.push_back("the other detector's sets are not the copied ones");
    other->check();
    GX_COLLISION_DETECTOR records(holder_->count());
    expected.check(records);
    if (pairs_of(*other) != pairs_of(records)) faults.push_back("the other detector's check is not a plain walk");
    if (sets_of(*holder_) != before) faults.push_back("changing the other detector changed the running one");
}

// One seed's rounds until `seconds` have passed; the first difference fails
// the test with the seed and the round.
void run_detector_storm(uint32_t seed, double seconds) {
    std::mt19937 random(seed);
    // The kinds of change added later draw from a stream of their own, so that
    // a kept seed still makes the changes it was kept for.
    std::mt19937 later_kinds(seed ^ 0x5bd1e995u);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int round = 0; std::chrono::steady_clock::now() < deadline; ++round) {
        const std::string where = "seed " + std::to_string(seed) + ", round " + std::to_string(round);
        storm_world world;
        const int32_t set_count = pick(2, 4);
        const int shape_count = pick(3, 24);
        for (int k = 0; k < shape_count; ++k) {
            world.shapes.push_back(
                std::make_shared<storm_box>(world, k, pick(0, 60), pick(0, 60), pick(5, 30), pick(5, 30)));
            world.shapes.back()->set_ignore(chance(0.1));
        }
        auto holder = std::make_unique<GX_COLLISION_DETECTOR>(set_count);
        for (const PTR& shape : world.shapes) {
            for (int32_t i = 1; i <= set_count; ++i) {
                if (chance(0.4)) holder->add(shape, i);
                if (chance(0.05)) holder->add(shape, i);
            }
        }
        // A third of the shapes change the sets from some of their tests.
        world.scripts.resize(world.shapes.size());
        world.tests.assign(world.shapes.size(), 0);
        for (auto& script : world.scripts) {
            if (!chance(0.35)) continue;
            script.resize(static_cast<std::size_t>(pick(10, 120)));
            for (auto& changes : script) {
                if (!chance(0.12)) continue;
                for (int c = pick(1, 3); c > 0; --c) {
                    const int kind = pick(0, 19);
                    storm_change change{};
                    change.kind = kind < 6    ? storm_change::remove
                                  : kind < 11 ? storm_change::add
                                  : kind < 13 ? storm_change::remove_and_add_back
                                  : kind < 14 ? storm_change::add_all
                                  : kind < 15 ? storm_change::empty_set
                                  : kind < 17 ? storm_change::remove_nth
                                  : kind < 19 ? storm_change::check_inside
                                              : storm_change::add_missing;
                    change.shape = pick(0, shape_count - 1);
                    change.set = pick(1, set_count);
                    change.other_set = pick(1, set_count);
                    change.nth = static_cast<std::size_t>(pick(0, 1000));
                    // Rare enough that most checks run to their end.
                    const int later_kind = std::uniform_int_distribution<int>(0, 299)(later_kinds);
                    if (later_kind < 5) change.kind = storm_change::copy_and_check;
                    if (later_kind == 5) change.kind = storm_change::replace;
                    if (later_kind == 6) change.kind = storm_change::replace_with_empty_sets;
                    changes.push_back(change);
                }
                // The check ends with a replacement: nothing after it runs.
                const auto replacing = std::find_if(changes.begin(), changes.end(), [](const storm_change& c) {
                    return c.kind == storm_change::replace || c.kind == storm_change::replace_with_empty_sets;
                });
                if (replacing != changes.end()) changes.erase(replacing + 1, changes.end());
            }
        }

        model_target model(sets_of(*holder));
        detector_target real(holder);
        // The same tests, in the same order, change both: the scripts count
        // each run's tests from the same start.
        for (int check = 1; check <= 3; ++check) {
            const std::vector<std::size_t> tests_before = world.tests;
            world.log.clear();
            world.target = &real;
            real.replaced = false;
            // A replacement destroys the detector while this call runs on it.
            holder->check();
            const auto real_log = world.log;
            const std::vector<std::size_t> real_tests = world.tests;

            world.tests = tests_before;
            world.log.clear();
            world.target = &model;
            GX_COLLISION_DETECTOR records(set_count);
            model.check(records);
            world.target = nullptr;

            const std::string at = where + ", check " + std::to_string(check);
            if (!real.faults.empty()) {
                ADD_FAILURE() << at << ": " << real.faults.front();
                return;
            }
            if (real_log != world.log || real_tests != world.tests) {
                ADD_FAILURE() << at << ": the shapes were tested in another order (" << real_log.size() << " tests, "
                              << world.log.size() << " in the plain walk)";
                return;
            }
            if (real.replaced ? !holder->last_collisions().empty() : pairs_of(*holder) != pairs_of(records)) {
                ADD_FAILURE() << at << ": other records than the plain walk's";
                return;
            }
            for (int32_t i = 1; i <= set_count; ++i) {
                if (holder->set(i) != model.set(i)) {
                    ADD_FAILURE() << at << ": set " << i << " differs after the check";
                    return;
                }
            }
        }
    }
}

TEST(CollisionDetectorStorm, ChangesFromInsideItsChecksMatchAPlainWalk) {
    gx_test::scoped_work_dir dir;
    const gx_test::storm_case cases[] = {
        {1, "a check from inside a shape's test ran, emptied the records and recorded pairs twice"},
        {3, "the same, first in round 5, after rounds of removals and re-adds that matched"},
        {5, "a test replaced the detector: the check went on reading the destroyed one's search depth"},
    };
    // Each refused call reports on standard error; the report is not the point here.
    testing::internal::CaptureStderr();
    gx_test::run_storm_seeds("GX_DETECTOR_STORM_SEED", "GX_DETECTOR_STORM_SECONDS", cases, 0.5, run_detector_storm);
    testing::internal::GetCapturedStderr();
}

}  // namespace
