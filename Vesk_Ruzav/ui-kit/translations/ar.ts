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
    <message id="Keep this Mac clean and focused: block distractions, filter the web and take mindful pauses.">
        <source>Keep this Mac clean and focused: block distractions, filter the web and take mindful pauses.</source>
        <translation>حافظ على هذا الماك نظيفًا ومركّزًا: احجب المشتتات، وصفِّ الويب، وخذ وقفات واعية.</translation>
    </message>
    <message id="Get Started">
        <source>Get Started</source>
        <translation>ابدأ</translation>
    </message>
    <message id="Grant Accessibility Access">
        <source>Grant Accessibility Access</source>
        <translation>امنح إذن تسهيلات الاستخدام</translation>
    </message>
    <message id="To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.">
        <source>To see which apps and sites are open, this app needs the Accessibility permission. Turn it on in the system settings; this screen moves on by itself once it is granted.</source>
        <translation>ليعرف التطبيق أي التطبيقات والمواقع مفتوحة، يحتاج إلى إذن تسهيلات الاستخدام. فعّله في إعدادات النظام؛ وستنتقل هذه الشاشة من تلقاء نفسها بعد منحه.</translation>
    </message>
    <message id="Open Settings">
        <source>Open Settings</source>
        <translation>افتح الإعدادات</translation>
    </message>
    <message id="Family protected">
        <source>Family protected</source>
        <translation>محمي عائليًا</translation>
    </message>
    <message id="Managed device">
        <source>Managed device</source>
        <translation>جهاز مُدار</translation>
    </message>
    <message id="A parent chooses what's blocked here.">
        <source>A parent chooses what's blocked here.</source>
        <translation>يختار أحد الوالدين ما يُحجب هنا.</translation>
    </message>
    <message id="An administrator chooses what's blocked here.">
        <source>An administrator chooses what's blocked here.</source>
        <translation>يختار المسؤول ما يُحجب هنا.</translation>
    </message>
    <message id="Managed by a parent">
        <source>Managed by a parent</source>
        <translation>يديره أحد الوالدين</translation>
    </message>
    <message id="Managed by an organisation">
        <source>Managed by an organisation</source>
        <translation>تديره مؤسسة</translation>
    </message>
    <message id="Managed by %1">
        <source>Managed by %1</source>
        <translation>تديره %1</translation>
    </message>
    <message id="Parent mode">
        <source>Parent mode</source>
        <translation>وضع الوالدين</translation>
    </message>
    <message id="Lock now">
        <source>Lock now</source>
        <translation>اقفل الآن</translation>
    </message>
    <message id="Reconnect to parent">
        <source>Reconnect to parent</source>
        <translation>أعد الاتصال بالوالدين</translation>
    </message>
    <message id="Parent: enter the lock PIN">
        <source>Parent: enter the lock PIN</source>
        <translation>للوالدين: أدخل رمز القفل</translation>
    </message>
    <message id="Unlocking lets you change this Mac's settings for 15 minutes.">
        <source>Unlocking lets you change this Mac's settings for 15 minutes.</source>
        <translation>يتيح لك فتح القفل تغيير إعدادات هذا الماك لمدة 15 دقيقة.</translation>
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
    <message id="This Mac is managed by an organisation: its data cannot be erased here.">
        <source>This Mac is managed by an organisation: its data cannot be erased here.</source>
        <translation>يُدار هذا الـMac من قِبل مؤسسة: لا يمكن مسح بياناته هنا.</translation>
    </message>
    <message id="A parent must unlock this Mac first.">
        <source>A parent must unlock this Mac first.</source>
        <translation>يجب أن يفتح أحد الوالدين قفل هذا الـMac أولاً.</translation>
    </message>
    <message id="Switch uninstall protection off first.">
        <source>Switch uninstall protection off first.</source>
        <translation>أوقف الحماية من إلغاء التثبيت أولاً.</translation>
    </message>
    <message id="The data is being erased.">
        <source>The data is being erased.</source>
        <translation>يجري مسح البيانات.</translation>
    </message>
    <message id="Vesk Redav %@ is ready to install.">
        <source>Vesk Redav %@ is ready to install.</source>
        <translation>Vesk Redav %@ جاهز للتثبيت.</translation>
    </message>
    <message id="Vesk Redav quits in">
        <source>Vesk Redav quits in</source>
        <translation>سيُغلق Vesk Redav خلال</translation>
    </message>
    <message id="Keep protection on">
        <source>Keep protection on</source>
        <translation>أبقِ الحماية مفعّلة</translation>
    </message>
    <message id="Quit Vesk Redav in 5 minutes?">
        <source>Quit Vesk Redav in 5 minutes?</source>
        <translation>هل تريد إنهاء Vesk Redav خلال 5 دقائق؟</translation>
    </message>
    <message id="Blocking stays on for the next 5 minutes, then the app quits itself. Protection stays off until you open Vesk Redav again. You can do this once a day.">
        <source>Blocking stays on for the next 5 minutes, then the app quits itself. Protection stays off until you open Vesk Redav again. You can do this once a day.</source>
        <translation>يبقى الحظر مفعّلاً خلال الدقائق الخمس التالية، ثم يُغلق التطبيق نفسه. تبقى الحماية متوقفة حتى تفتح Vesk Redav مجدداً. يمكنك فعل ذلك مرة واحدة في اليوم.</translation>
    </message>
    <message id="Start 5-minute timer">
        <source>Start 5-minute timer</source>
        <translation>ابدأ مؤقت الدقائق الخمس</translation>
    </message>
    <message id="You've already used emergency quit today">
        <source>You've already used emergency quit today</source>
        <translation>لقد استخدمت الإنهاء الطارئ اليوم بالفعل</translation>
    </message>
    <message id="You can quit again after ">
        <source>You can quit again after </source>
        <translation>يمكنك الإنهاء مجدداً بعد </translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>حسناً</translation>
    </message>
</context>
</TS>
