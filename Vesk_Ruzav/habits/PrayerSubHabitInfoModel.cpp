#include "habits/PrayerSubHabitInfoModel.h"

#include "habits/HabitEnvironment.h"
#include "habits/PrayerSubHabits.h"
#include "ui-kit/LanguageManager.h"

#include <QVariantMap>

namespace {

struct Wording {
    const char* arabic;
    const char* english;  // shown as it stands
    const char* count;
};

// The hadiths on praying in the masjid, in the order of their explanations.
const char* const masjidArabic[] = {
    "صَلَاةُ الْجَمَاعَةِ تَفْضُلُ صَلَاةَ الْفَذِّ بِسَبْعٍ وَعِشْرِينَ دَرَجَةً",
    "مَنْ غَدَا إِلَى الْمَسْجِدِ أَوْ رَاحَ أَعَدَّ اللَّهُ لَهُ فِي الْجَنَّةِ نُزُلًا كُلَّمَا غَدَا أَوْ رَاحَ",
    "بَشِّرِ الْمَشَّائِينَ فِي الظُّلَمِ إِلَى الْمَسَاجِدِ بِالنُّورِ التَّامِّ يَوْمَ الْقِيَامَةِ",
};

// The adhkar after the prayer with how often each is said.
const Wording adhkar[] = {
    {"أَسْتَغْفِرُ اللَّهَ", "Astaghfirullah (I seek forgiveness from Allah)", "3x"},
    {"اللَّهُمَّ أَنْتَ السَّلَامُ وَمِنْكَ السَّلَامُ تَبَارَكْتَ يَا ذَا الْجَلَالِ وَالْإِكْرَامِ",
     "Allahumma Antas-Salam wa minkas-salam, tabarakta ya Dhal-Jalali wal-Ikram", "1x"},
    {"سُبْحَانَ اللَّهِ", "SubhanAllah (Glory be to Allah)", "33x"},
    {"الْحَمْدُ لِلَّهِ", "Alhamdulillah (Praise be to Allah)", "33x"},
    {"اللَّهُ أَكْبَرُ", "Allahu Akbar (Allah is the Greatest)", "33x"},
    {"لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ",
     "La ilaha illallahu wahdahu la sharika lah, lahul-mulku wa lahul-hamdu wa huwa 'ala kulli shay'in qadir", "1x"},
};

const char* const basmala = "بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ";
const char* const ayatulKursi =
    "اللَّهُ لَا إِلَٰهَ إِلَّا هُوَ الْحَيُّ الْقَيُّومُ ۚ لَا تَأْخُذُهُ سِنَةٌ وَلَا نَوْمٌ ۚ لَهُ مَا فِي السَّمَاوَاتِ وَمَا فِي "
    "الْأَرْضِ ۗ مَنْ ذَا الَّذِي يَشْفَعُ عِنْدَهُ إِلَّا بِإِذْنِهِ ۚ يَعْلَمُ مَا بَيْنَ أَيْدِيهِمْ وَمَا خَلْفَهُمْ ۖ وَلَا يُحِيطُونَ "
    "بِشَيْءٍ مِنْ عِلْمِهِ إِلَّا بِمَا شَاءَ ۚ وَسِعَ كُرْسِيُّهُ السَّمَاوَاتِ وَالْأَرْضَ ۖ وَلَا يَئُودُهُ حِفْظُهُمَا ۚ وَهُوَ "
    "الْعَلِيُّ الْعَظِيمُ";
const char* const ayatulKursiHadith =
    "مَنْ قَرَأَ آيَةَ الْكُرْسِيِّ دُبُرَ كُلِّ صَلَاةٍ مَكْتُوبَةٍ لَمْ يَمْنَعْهُ مِنْ دُخُولِ الْجَنَّةِ إِلَّا أَنْ يَمُوتَ";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

PrayerSubHabits::Explanation explanationAt(const QList<PrayerSubHabits::Explanation>& list, qsizetype index)
{
    return index < list.size() ? list.at(index) : PrayerSubHabits::Explanation{};
}

QVariantMap hadithCard(const char* arabic, const PrayerSubHabits::Explanation& explanation)
{
    return {{QStringLiteral("kind"), QStringLiteral("hadith")},
            {QStringLiteral("arabic"), u(arabic)},
            {QStringLiteral("english"), explanation.text},
            {QStringLiteral("reference"), explanation.source}};
}

} // namespace

PrayerSubHabitInfoModel::PrayerSubHabitInfoModel(QObject* parent)
    : PrayerSubHabitInfoModel(HabitEnvironment::shared(), parent)
{
}

PrayerSubHabitInfoModel::PrayerSubHabitInfoModel(HabitEnvironment* environment, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
{
    if (LanguageManager* language = LanguageManager::shared())
        connect(language, &LanguageManager::selectedLanguageChanged, this, &PrayerSubHabitInfoModel::rebuild);
}

QString PrayerSubHabitInfoModel::subHabitType() const
{
    return m_type ? rawValue(*m_type) : QString();
}

void PrayerSubHabitInfoModel::setSubHabitType(const QString& raw)
{
    const std::optional<PrayerSubHabitType> type = prayerSubHabitType(raw);
    if (type == m_type)
        return;
    m_type = type;
    emit subHabitTypeChanged();
    rebuild();
}

void PrayerSubHabitInfoModel::rebuild()
{
    m_title.clear();
    m_cards.clear();
    m_note.clear();
    if (m_type) {
        // Read afresh each time: the texts are in the language in force now.
        const QList<PrayerSubHabits::Explanation> texts = PrayerSubHabits::explanations(*m_type);
        m_title = PrayerSubHabits::title(*m_type);
        switch (*m_type) {
        case PrayerSubHabitType::prayedInMasjid:
            for (qsizetype i = 0; i < qsizetype(std::size(masjidArabic)); ++i)
                m_cards.append(hadithCard(masjidArabic[i], explanationAt(texts, i)));
            break;
        case PrayerSubHabitType::prayedAdhkar:
            for (const Wording& dhikr : adhkar) {
                m_cards.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("dhikr")},
                                           {QStringLiteral("arabic"), u(dhikr.arabic)},
                                           {QStringLiteral("english"), u(dhikr.english)},
                                           {QStringLiteral("count"), u(dhikr.count)}});
            }
            m_note = explanationAt(texts, 0).text;
            break;
        case PrayerSubHabitType::recitedAyatulKursi: {
            const PrayerSubHabits::Explanation translation = explanationAt(texts, 0);
            m_cards.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("verse")},
                                       {QStringLiteral("opening"), u(basmala)},
                                       {QStringLiteral("arabic"), u(ayatulKursi)},
                                       {QStringLiteral("reference"), translation.source}});
            m_cards.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("translation")},
                                       {QStringLiteral("english"), translation.text}});
            m_cards.append(hadithCard(ayatulKursiHadith, explanationAt(texts, 1)));
            break;
        }
        }
    }
    emit textsChanged();
}

void PrayerSubHabitInfoModel::opened()
{
    if (m_environment && m_type)
        m_environment->capture(QStringLiteral("habit_prayer_info_opened"), {{QStringLiteral("subHabitType"), subHabitType()}});
}

void PrayerSubHabitInfoModel::done()
{
    if (m_environment && m_type)
        m_environment->capture(QStringLiteral("habit_prayer_info_closed"), {{QStringLiteral("subHabitType"), subHabitType()}});
}
