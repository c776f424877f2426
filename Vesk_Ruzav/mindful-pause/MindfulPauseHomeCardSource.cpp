/*
 * Supplies the card's live readings from statistics held by reference, which must outlive the
 * source.
 */
#include "mindful-pause/MindfulPauseHomeCardModel.h"

MindfulPauseHomeCardModel::Source MindfulPauseHomeCardModel::statsSource(MindfulPauseStats& stats)
{
    return {[&stats] { return int(stats.knownApps().size()); }, [&stats] { return MindfulPauseRate::today(stats); }};
}
