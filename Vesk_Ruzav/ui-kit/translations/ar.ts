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
</context>
</TS>
