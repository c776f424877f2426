<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name></name>
    <message id="Update available">
        <source>Update available</source>
        <translation>يتوفر تحديث</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message id="progress.today">
        <source>Today's Progress</source>
        <translation>تقدّم اليوم</translation>
    </message>
    <message id="Home">
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message id="Blocker">
        <source>Blocker</source>
        <translation>الحظر</translation>
    </message>
    <message id="Habits">
        <source>Habits</source>
        <translation>العادات</translation>
    </message>
    <message id="Prayers">
        <source>Prayers</source>
        <translation>الصلوات</translation>
    </message>
    <message id="Parental">
        <source>Parental</source>
        <translation>الرقابة الأبوية</translation>
    </message>
    <message id="Analytics">
        <source>Analytics</source>
        <translation>الإحصاءات</translation>
    </message>
    <message id="Profile">
        <source>Profile</source>
        <translation>الملف الشخصي</translation>
    </message>
    <message id="SCREEN TIME TODAY">
        <source>SCREEN TIME TODAY</source>
        <translation>وقت الشاشة اليوم</translation>
    </message>
    <message id="Device Details">
        <source>Device Details</source>
        <translation>تفاصيل الجهاز</translation>
    </message>
    <message id="Emergency Code">
        <source>Emergency Code</source>
        <translation>رمز الطوارئ</translation>
    </message>
    <message id="Add Habits">
        <source>Add Habits</source>
        <translation>إضافة عادات</translation>
    </message>
    <message id="Habit Report">
        <source>Habit Report</source>
        <translation>تقرير العادات</translation>
    </message>
    <message id="Tevrin">
        <source>Tevrin</source>
        <translation>Tevrin</translation>
    </message>
    <message id="Referral Program">
        <source>Referral Program</source>
        <translation>برنامج الإحالة</translation>
    </message>
    <message id="Uninstall Protection">
        <source>Uninstall Protection</source>
        <translation>الحماية من الإزالة</translation>
    </message>
    <message id="Time Limits">
        <source>Time Limits</source>
        <translation>حدود الوقت</translation>
    </message>
</context>
</TS>
