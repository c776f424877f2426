#pragma once

#include "blocking/BlockList.h"
#include "blocking/PCSchedule.h"

#include <QLatin1String>
#include <QList>

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// Older versions kept the targets of sessions apart, as a JSON array of block lists under
// "saved_block_lists", with each session pointing at one list through blockListId and one list holding
// both applications and websites. Today a session carries its own targets and holds either applications
// or websites. This turns old data into that form, once, and keeps the old bytes aside.

namespace legacy_block_lists {
inline constexpr QLatin1String storageKey{"saved_block_lists"};
// Where the merged lists' bytes are kept, unread, after the merge; written at most once.
inline constexpr QLatin1String retiredKey{"saved_block_lists.retired"};
// Added to the id of the websites half of a session split in two.
inline constexpr QLatin1String websitesIdSuffix{"-web"};
} // namespace legacy_block_lists

// One session in today's form. A session without blockListId comes back alone and unchanged. A linked
// one loses its link (and, when it runs all the time, its strictness) and becomes an applications
// session when its list has applications, followed by a websites session when the list has sites,
// categories, exemptions or allow-only set (under the id + "-web" when both exist); the target ids are
// derived from the session ids, so the same input always gives the same output. A link to a list that
// is not among `legacyLists` counts as a link to an empty list. Pure.
QList<PCSchedule> migrateLegacySchedule(const PCSchedule& schedule, const QList<BlockList>& legacyLists);
// migrateLegacySchedule of every session, the results concatenated in order. Pure.
QList<PCSchedule> migrateLegacySchedules(const QList<PCSchedule>& schedules, const QList<BlockList>& legacyLists);

// The one-time merge, run at launch before any blocking service starts. `defaults` are the standard
// defaults; `defaultCenter` carries "ScheduleStoreDidChange" (without sender) when the sessions were
// rewritten; `clock` dates the copy of legacy lists that cannot be read.
//
// Undecodable legacy lists are set aside by the house rule and the sessions still merged (their links
// then lead nowhere). When the stored sessions cannot be read, nothing is written and the legacy lists
// stay for the next launch. Otherwise the legacy bytes move to "saved_block_lists.retired" (unless a
// retired copy exists already) and "saved_block_lists" is removed. GUI thread.
void migrateLegacyBlockLists(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter,
                             const platform::Clock& clock);
