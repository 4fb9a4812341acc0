// gx_lifetime.h: the rule that keeps publications and walks sound while
// their callbacks change the world, and the helpers that carry it out.
//
// Any callback may drop the last owner of the object that is publishing,
// take members out of the list being walked (or put new ones in), or publish
// again on the same channel. Every publisher and every walk in the engine
// keeps these three guarantees, and code built on the engine may rely on
// them:
//
// 1. A publication never reads freed storage. GX_EVENT_CHANNEL::publish holds
//    the channel's subscriber lists for its whole run. When a callback
//    destroys the channel (its owner died), the publication ends right after
//    that callback: the remaining subscribers listened to an object that is
//    gone and are not called.
// 2. A publisher stays alive for its whole publication. An object that goes
//    on using itself after a callback holds itself first:
//        const auto self = gx_keep_alive(*this);
//    and may be released for good when that scope ends. This works for
//    objects owned through a std::shared_ptr (components and widgets,
//    drawables, sockets); an object owned otherwise (a scene, owned by the
//    application; a member of another object) is never dropped by a callback
//    of its own publication.
// 3. A walk over listeners, children, items, components, layers, queued
//    notices or focus holders visits the list as it was when the walk began
//    (gx_walk_snapshot), holding each member while it is visited. A member
//    that an earlier callback of the same walk took out of the list is
//    skipped; a member that a callback put in waits for the next walk. Two
//    lists are walked live instead, as callers expect: a channel calls the
//    subscribers added during a publication in that same publication, and
//    the delayed procedures call a due procedure added while they run.
#pragma once

#include <memory>
#include <utility>

// A strong reference to `object` while a std::shared_ptr owns it, or none
// (which is then no fault: see rule 2). Needs std::enable_shared_from_this.
template <class T>
auto gx_keep_alive(T& object) {
    return object.weak_from_this().lock();
}

// Calls visit(member) for each member of a copy of `list`, first to last,
// skipping members for which is_listed(member) no longer holds when their
// turn comes. The copy holds shared members for the whole walk.
template <class List, class Listed, class Visit>
void gx_walk_snapshot(const List& list, Listed&& is_listed, Visit&& visit) {
    if (list.empty()) return;
    const List snapshot = list;
    for (const auto& member : snapshot) {
        if (is_listed(member)) visit(member);
    }
}
