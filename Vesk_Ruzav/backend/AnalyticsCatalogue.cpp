#include "backend/AnalyticsCatalogue.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

namespace AnalyticsCatalogue {

namespace {

// In the order of the enumeration's cases.
constexpr std::array<const char*, eventCount> names{
    "onboard_first_language_opened",
    "onboard_third_screentime_opened",
    "onboard_fourth_notification_opened",
    "onboard_safe_internet_viewed",
    "onboard_safe_internet_setup_tapped",
    "onboard_safe_internet_activated",
    "onboard_login_started",
    "onboard_login_completed",
    "onboard_completed",
    "onboard_started",
    "onboard_step_viewed",
    "onboard_backgrounded",
    "onboard_resumed",
    "onboard_abandoned",
    "onboard_language_selected",
    "onboard_get_started_tapped",
    "onboard_more_languages_tapped",
    "onboard_language_sheet_dismissed",
    "onboard_daily_average_viewed",
    "onboard_daily_average_selected",
    "onboard_age_group_viewed",
    "onboard_age_group_selected",
    "onboard_loading_report_viewed",
    "onboard_analysis_report_viewed",
    "onboard_report_continue_tapped",
    "onboard_good_news_viewed",
    "onboard_good_news_continue_tapped",
    "onboard_screentime_permission_result",
    "onboard_screentime_permission_denied",
    "onboard_screentime_permission_granted",
    "onboard_screentime_learn_more_tapped",
    "onboard_screentime_dialog_tapped",
    "onboard_notification_permission_result",
    "onboard_notification_prompt_shown",
    "att_permission_result",
    "onboard_safe_internet_scrolled",
    "onboard_safe_internet_level_selected",
    "onboard_safe_internet_howto_opened",
    "onboard_safe_internet_howto_dismissed",
    "onboard_safe_internet_congrats_shown",
    "onboard_safe_internet_congrats_continue_tapped",
    "onboard_safe_internet_dns_save_failed",
    "onboard_review_close_tapped",
    "onboard_signin_to_continue_tapped",
    "onboard_login_succeeded",
    "onboard_login_failed",
    "onboard_review_bypass_used",
    "home_dns_secure_now_tapped",
    "home_dns_level_selected",
    "home_dns_enabled",
    "home_dns_disabled",
    "safe_internet_mode_changed",
    "home_ruzav_toggled",
    "home_tab_opened",
    "analytics_tab_opened",
    "profile_tab_opened",
    "parental_tab_opened",
    "habit_tracker_tab_opened",
    "prayers_tab_opened",
    "habit_completed",
    "habit_uncompleted",
    "habit_added",
    "habit_removed",
    "habit_date_changed",
    "habit_manage_screen_opened",
    "habit_streak_milestone",
    "habit_home_card_tapped",
    "habit_notification_tapped",
    "habit_category_toggled",
    "custom_habit_created",
    "habit_empty_card_dismissed",
    "habit_home_card_viewed",
    "habit_tracker_view_opened",
    "habit_calendar_day_tapped",
    "habit_date_picker_opened",
    "habit_date_picker_month_changed",
    "habit_add_screen_opened",
    "habit_prayer_sub_sheet_opened",
    "habit_prayer_sub_completed",
    "habit_prayer_sub_uncompleted",
    "habit_prayer_info_opened",
    "habit_prayer_info_closed",
    "habit_create_custom_sheet_opened",
    "habit_all_habits_added",
    "habit_add_screen_closed",
    "habit_report_opened",
    "habit_report_period_changed",
    "habit_report_navigated",
    "habit_daily_goal_met",
    "habit_perfect_week",
    "habit_perfect_month",
    "habit_morning_notification_scheduled",
    "habit_evening_notification_scheduled",
    "habit_progress_snapshot",
    "habit_first_completion",
    "tevrin_opened",
    "tevrin_closed",
    "tevrin_platform_switcher_opened",
    "tevrin_platform_switched",
    "tevrin_back_tapped",
    "tevrin_forward_tapped",
    "tevrin_home_tapped",
    "tevrin_page_loaded",
    "tevrin_page_load_failed",
    "tevrin_settings_opened",
    "tevrin_blur_style_changed",
    "tevrin_protection_type_changed",
    "share_sheet_opened",
    "app_shared",
    "referral_program_screen_viewed",
    "referral_view_dashboard",
    "referral_register",
    "referral_withdraw",
    "referral_code_copied",
    "referral_link_copied",
    "referral_link_shared",
    "app_limit_created",
    "app_limit_threshold_reached",
    "app_limit_blocked",
    "app_limit_deleted",
    "app_blocker_screen_viewed",
    "app_blocker_card_tapped",
    "app_blocker_permission_primer_shown",
    "app_blocker_permission_result",
    "block_started",
    "block_start_failed",
    "block_stopped",
    "strict_mode_stop_blocked",
    "instant_block_setup_opened",
    "instant_block_save_tapped",
    "instant_block_setup_cancelled",
    "instant_block_list_updated",
    "schedule_template_tapped",
    "custom_schedule_setup_opened",
    "custom_schedule_save_tapped",
    "custom_schedule_setup_cancelled",
    "alltime_block_setup_opened",
    "alltime_block_save_tapped",
    "alltime_block_setup_cancelled",
    "time_limit_setup_opened",
    "time_limit_save_tapped",
    "time_limit_setup_cancelled",
    "block_list_manager_opened",
    "block_list_editor_opened",
    "block_list_save_tapped",
    "block_list_saved",
    "block_list_save_rejected_empty",
    "block_list_deleted",
    "block_list_selected",
    "app_picker_opened",
    "app_picker_saved",
    "app_picker_cancelled",
    "vesk_id_error",
};

const QHash<QString, AnalyticsEvent>& eventsByName()
{
    static const QHash<QString, AnalyticsEvent> events = [] {
        QHash<QString, AnalyticsEvent> byName;
        byName.reserve(eventCount);
        for (int i = 0; i < eventCount; ++i)
            byName.insert(QString::fromLatin1(names[i]), static_cast<AnalyticsEvent>(i));
        return byName;
    }();
    return events;
}

constexpr qsizetype errorMessageLength = 200;
const QString masked = QStringLiteral("[redacted]");

// The first `count` characters, never ending inside a surrogate pair.
QString firstCharacters(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    qsizetype cut = count;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

// One kind of text that may identify a person or open an account.
struct Mask {
    QRegularExpression pattern;
    bool keepsPrefix; // the first capture group (the name before the value) stays in front of the mask
};

const std::array<Mask, 5>& masks()
{
    // One set per thread: the patterns are shared by nothing else.
    thread_local const std::array<Mask, 5> all{{
        // "Authorization: Bearer <token>", "bearer <token>".
        {QRegularExpression(QStringLiteral(R"((\bbearer\s+)[A-Za-z0-9\-._~+/]+=*)"),
                            QRegularExpression::CaseInsensitiveOption),
         true},
        // JSON web tokens: base64url header (always "eyJ…"), payload and signature.
        {QRegularExpression(QStringLiteral(R"(\beyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]*)?)")), false},
        // The values of URL query items: "?a=…&b=…".
        {QRegularExpression(QStringLiteral(R"(([?&][^\s=&#?/]+=)[^\s&#]+)")), true},
        // "token=…", "access_token=…", "refreshToken=…" anywhere in the text.
        {QRegularExpression(QStringLiteral(R"((\b[A-Za-z_-]*token=)[^\s&#,;"']+)"),
                            QRegularExpression::CaseInsensitiveOption),
         true},
        // E-mail addresses.
        {QRegularExpression(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})")),
         false},
    }};
    return all;
}

} // namespace

QString name(AnalyticsEvent event)
{
    const auto index = static_cast<std::size_t>(event);
    return index < names.size() ? QString::fromLatin1(names[index]) : QString();
}

std::optional<AnalyticsEvent> eventNamed(QStringView name)
{
    const auto& events = eventsByName();
    const auto found = events.constFind(name.toString());
    if (found == events.cend())
        return std::nullopt;
    return *found;
}

QString errorMessage(const QString& description)
{
    QString text = description;
    for (const Mask& mask : masks())
        text.replace(mask.pattern, mask.keepsPrefix ? QStringLiteral("\\1") + masked : masked);
    return firstCharacters(text, errorMessageLength);
}

} // namespace AnalyticsCatalogue
