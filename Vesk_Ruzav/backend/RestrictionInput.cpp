#include "backend/RestrictionInput.h"

BlockScheduleInput BlockScheduleInput::from(const BlockSchedule& schedule)
{
    return BlockScheduleInput{schedule.name, schedule.startTime, schedule.endTime, schedule.daysOfWeek,
                              schedule.isEnabled};
}

RestrictedItemInput RestrictedItemInput::from(const RestrictedItem& item)
{
    QList<BlockScheduleInput> schedules;
    schedules.reserve(item.schedules.size());
    for (const BlockSchedule& schedule : item.schedules)
        schedules << BlockScheduleInput::from(schedule);
    return RestrictedItemInput{item.type,     item.value,    item.blockingMode, item.startTimestamp,
                               item.duration, std::move(schedules), item.metadata, item.name};
}

QList<RestrictedItemInput> RestrictedItemInput::from(const QList<RestrictedItem>& items)
{
    QList<RestrictedItemInput> inputs;
    inputs.reserve(items.size());
    for (const RestrictedItem& item : items)
        inputs << from(item);
    return inputs;
}
