// Delayed calls by operation name and resumable routines, run when they fall due.
#include <algorithm>
#include <cassert>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

// ---------------------------------------------------------------------------------------------
// Delayed calls and routines

void Engine::scheduleCall(Component& owner, std::string_view operation, float seconds, OpArg arg) {
    if (owner.owner_->isTemplate_) {
        logWarning("ENGINE",
                   "invoke on a template's component is ignored ('" + owner.owner_->name_ + "')");
        return;
    }
    // The name is checked now, so a misspelt operation is reported at the call that asked for it
    // and not when it falls due.
    const ComponentClass* cls = owner.componentClass();
    if (!cls || !cls->findOperation(operation)) {
        logWarning("ENGINE", "invoke: " + std::string(owner.className()) + " has no operation '" +
                                 std::string(operation) + "'");
        return;
    }
    Scheduled s;
    s.seq = nextSeq_++;
    // A negative delay counts as zero. Such a call runs at the next runDue, which may be in this
    // same frame since minFrame is 0.
    s.due = time_ + std::max(0.0f, seconds);
    s.owner = &owner;
    s.operation = std::string(operation);
    s.arg = std::move(arg);
    s.minFrame = 0;
    schedule_.push_back(std::move(s));
}

void Engine::cancelCalls(Component& owner, std::string_view operation) {
    const auto match = [&](const Scheduled& s) {
        // Entries with a routine id are resumptions, which stopRoutine handles. An empty name
        // matches all of the owner's delayed calls.
        return s.owner == &owner && s.routine == 0 &&
               (operation.empty() || s.operation == operation);
    };
    schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(), match), schedule_.end());
    for (Scheduled& s : dueNow_) {
        if (match(s)) s.cancelled = true;
    }
}

bool Engine::hasCalls(const Component& owner, std::string_view operation) const {
    // Looks only at waiting calls; those runDue has already taken into its current batch are not
    // counted.
    return std::any_of(schedule_.begin(), schedule_.end(), [&](const Scheduled& s) {
        return s.owner == &owner && s.routine == 0 &&
               (operation.empty() || s.operation == operation);
    });
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.owner_->isTemplate_) {
        logWarning("ENGINE", "a routine on a template's component is ignored ('" +
                                 owner.owner_->name_ + "')");
        return {};
    }
    RunningRoutine r;
    r.id = nextRoutineId_++;
    r.owner = &owner;
    // From here the engine owns the coroutine frame and must destroy it, in resumeRoutine or
    // stopRoutine.
    r.handle = routine.release();
    routines_.push_back(r);
    const std::uint64_t id = r.id;
    // Runs the routine at once up to its first suspension. It may even finish here, and then the
    // returned id no longer matches anything.
    resumeRoutine(id);
    return RoutineHandle{id};
}

void Engine::scheduleRoutine(std::uint64_t id, Component& owner, const Routine::promise_type& p) {
    Scheduled s;
    s.seq = nextSeq_++;
    s.owner = &owner;
    s.routine = id;
    // A wait of 0.5 s at time 10 falls due at 10.5, in whatever frame reaches it. Any other wait,
    // including one of zero or negative seconds, resumes in a later frame: suspended in frame 100,
    // it gets minFrame 101.
    if (p.wait == Routine::promise_type::Wait::Seconds && p.seconds > 0.0f) {
        s.due = time_ + p.seconds;
        s.minFrame = 0;
    } else {
        s.due = time_;
        s.minFrame = frameCount_ + 1;
    }
    schedule_.push_back(std::move(s));
}

void Engine::resumeRoutine(std::uint64_t id) {
    auto find = [&] {
        return std::find_if(routines_.begin(), routines_.end(),
                            [&](const RunningRoutine& r) { return r.id == id; });
    };
    auto it = find();
    if (it == routines_.end() || it->stopped) return;
    // Copied out of the entry, because the routine may start or stop others while it runs, and
    // that invalidates the iterator.
    Routine::Handle handle = it->handle;
    Component* owner = it->owner;
    it->running = true;
    // Cleared so that a wait left from the previous suspension is not read again; a suspension
    // that sets none counts as waiting for the next frame.
    handle.promise().wait = Routine::promise_type::Wait::None;
    handle.resume();
    it = find();  // the routine list may have grown while it ran
    // The entry must still exist: stopRoutine only marks a running routine and leaves the erasing
    // to the lines below.
    it->running = false;
    if (it->stopped || handle.done()) {
        handle.destroy();
        routines_.erase(it);
        return;
    }
    scheduleRoutine(id, *owner, handle.promise());
}

void Engine::stopRoutine(Component& owner, std::uint64_t id) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->id != id || it->owner != &owner) continue;
        schedule_.erase(std::remove_if(schedule_.begin(), schedule_.end(),
                                       [&](const Scheduled& s) { return s.routine == id; }),
                        schedule_.end());
        for (Scheduled& s : dueNow_) {
            if (s.routine == id) s.cancelled = true;
        }
        // A coroutine frame cannot be destroyed while its code is executing, as when a routine
        // stops itself; resumeRoutine destroys it after it suspends.
        if (it->running) {
            it->stopped = true;  // destroyed once it suspends
        } else {
            it->handle.destroy();
            routines_.erase(it);
        }
        return;
    }
}

void Engine::stopRoutines(Component& owner) {
    // Ids are collected first because stopRoutine erases from the list being walked.
    std::vector<std::uint64_t> ids;
    for (const RunningRoutine& r : routines_) {
        if (r.owner == &owner) ids.push_back(r.id);
    }
    for (std::uint64_t id : ids) stopRoutine(owner, id);
}

void Engine::runDue() {
    const std::uint64_t startSeq = nextSeq_;
    dueNow_.clear();
    // Splits the schedule in one pass: due entries move to the batch and the rest close up towards
    // the front, both keeping their order.
    auto keep = schedule_.begin();
    for (auto it = schedule_.begin(); it != schedule_.end(); ++it) {
        const bool due = it->seq < startSeq && it->due <= time_ + detail::kTimeSlack &&
                         frameCount_ >= it->minFrame;
        if (due) {
            dueNow_.push_back(std::move(*it));
        } else {
            // The check avoids moving an entry onto itself, which could lose its strings.
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    schedule_.erase(keep, schedule_.end());
    // The batch runs in the order of scheduling, not of due times: a call due at 2.0 but scheduled
    // first runs before one due at 1.9 if both are due now. What these calls schedule goes to
    // schedule_ and waits for the next runDue.
    for (std::size_t i = 0; i < dueNow_.size(); ++i) {
        // Must be tested before the owner is touched, because purgeSchedule sets this flag when
        // the owner is about to be freed.
        if (dueNow_[i].cancelled) continue;
        Component* owner = dueNow_[i].owner;
        // The entry is dropped, not put back; a routine skipped this way is freed by purgeSchedule
        // when its owner is destroyed.
        if (owner->gameObject().destroyPending_ || owner->removePending_) continue;
        if (dueNow_[i].routine != 0) {
            resumeRoutine(dueNow_[i].routine);
        } else {
            const std::string op = dueNow_[i].operation;
            const OpArg arg = dueNow_[i].arg;
            callOperation(*owner, op, arg);
        }
    }
    dueNow_.clear();
}

}  // namespace castelli
