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
    <message id="%@ left">
        <source>%@ left</source>
        <translation>متبقي %@</translation>
    </message>
    <message id="duration.hours.abbreviated">
        <source>%@h</source>
        <translation>%@ س</translation>
    </message>
    <message id="duration.minutes.abbreviated">
        <source>%@m</source>
        <translation>%@ د</translation>
    </message>
    <message id="Emergency pass">
        <source>Emergency pass</source>
        <translation>تصريح الطوارئ</translation>
    </message>
    <message id="Safe Internet">
        <source>Safe Internet</source>
        <translation>الإنترنت الآمن</translation>
    </message>
    <message id="Off">
        <source>Off</source>
        <translation>متوقف</translation>
    </message>
    <message id="Finish Setup">
        <source>Finish Setup</source>
        <translation>إكمال الإعداد</translation>
    </message>
    <message id="On">
        <source>On</source>
        <translation>يعمل</translation>
    </message>
    <message id="Paused">
        <source>Paused</source>
        <translation>متوقف مؤقتًا</translation>
    </message>
    <message id="Retry">
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message id="Active Sessions">
        <source>Active Sessions</source>
        <translation>الجلسات النشطة</translation>
    </message>
    <message id="No active sessions">
        <source>No active sessions</source>
        <translation>لا توجد جلسات نشطة</translation>
    </message>
    <message id="Always on">
        <source>Always on</source>
        <translation>يعمل دائمًا</translation>
    </message>
    <message id="Open Vesk Redav">
        <source>Open Vesk Redav</source>
        <translation>فتح Vesk Redav</translation>
    </message>
    <message id="Check for Updates…">
        <source>Check for Updates…</source>
        <translation>التحقق من وجود تحديثات…</translation>
    </message>
</context>
</TS>
