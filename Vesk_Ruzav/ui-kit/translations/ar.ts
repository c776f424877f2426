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
    <message id="Enter PIN Code">
        <source>Enter PIN Code</source>
        <translation>أدخل رمز PIN</translation>
    </message>
    <message id="Okay">
        <source>Okay</source>
        <translation>حسنًا</translation>
    </message>
    <message id="Choose Protection Level">
        <source>Choose Protection Level</source>
        <translation>اختر مستوى الحماية</translation>
    </message>
    <message id="Protection Features">
        <source>Protection Features</source>
        <translation>ميزات الحماية</translation>
    </message>
    <message id="Recommendation">
        <source>Recommendation</source>
        <translation>توصية</translation>
    </message>
    <message id="Safe Internet Activated!">
        <source>Safe Internet Activated!</source>
        <translation>تم تفعيل الإنترنت الآمن!</translation>
    </message>
    <message id="Continue">
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message id="No Protection">
        <source>No Protection</source>
        <translation>بدون حماية</translation>
    </message>
    <message id="Strong Protection">
        <source>Strong Protection</source>
        <translation>حماية قوية</translation>
    </message>
    <message id="Moderate Protection">
        <source>Moderate Protection</source>
        <translation>حماية متوسطة</translation>
    </message>
    <message id="Weak Protection">
        <source>Weak Protection</source>
        <translation>حماية ضعيفة</translation>
    </message>
</context>
</TS>
