<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name></name>
    <message id="Update available">
        <source>Update available</source>
        <translation>يتوفر تحديث</translation>
    </message>
    <message id="Checking for Updates…">
        <source>Checking for Updates…</source>
        <translation>جارٍ البحث عن تحديثات…</translation>
    </message>
    <message id="Looking for a newer version of Vesk Redav.">
        <source>Looking for a newer version of Vesk Redav.</source>
        <translation>نبحث عن إصدار أحدث من Vesk Redav.</translation>
    </message>
    <message id="Update found">
        <source>Update found</source>
        <translation>تم العثور على تحديث</translation>
    </message>
    <message id="Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready.">
        <source>Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready.</source>
        <translation>يجري تنزيل Vesk Redav %@ وتثبيته. سيُعاد تشغيل التطبيق عندما يصبح جاهزًا.</translation>
    </message>
    <message id="You're up to date">
        <source>You're up to date</source>
        <translation>لديك أحدث إصدار</translation>
    </message>
    <message id="You have the newest version of Vesk Redav.">
        <source>You have the newest version of Vesk Redav.</source>
        <translation>أنت تستخدم أحدث إصدار من Vesk Redav.</translation>
    </message>
    <message id="Update ready">
        <source>Update ready</source>
        <translation>التحديث جاهز</translation>
    </message>
    <message id="The update is installed when Vesk Redav quits.">
        <source>The update is installed when Vesk Redav quits.</source>
        <translation>سيُثبَّت التحديث عند إنهاء Vesk Redav.</translation>
    </message>
    <message id="Update installed">
        <source>Update installed</source>
        <translation>تم تثبيت التحديث</translation>
    </message>
    <message id="Vesk Redav restarts with the new version.">
        <source>Vesk Redav restarts with the new version.</source>
        <translation>سيُعاد تشغيل Vesk Redav بالإصدار الجديد.</translation>
    </message>
    <message id="Could not check for updates">
        <source>Could not check for updates</source>
        <translation>تعذّر البحث عن تحديثات</translation>
    </message>
    <message id="Could not install the update">
        <source>Could not install the update</source>
        <translation>تعذّر تثبيت التحديث</translation>
    </message>
    <message id="Another check or an update is already running. Try again in a moment.">
        <source>Another check or an update is already running. Try again in a moment.</source>
        <translation>يجري بحث آخر أو تحديث بالفعل. حاول مرة أخرى بعد قليل.</translation>
    </message>
    <message id="This copy does not run from an installed application, so it cannot update itself.">
        <source>This copy does not run from an installed application, so it cannot update itself.</source>
        <translation>هذه النسخة لا تعمل من تطبيق مثبّت، لذا لا يمكنها تحديث نفسها.</translation>
    </message>
    <message id="The update server could not be reached. Check your internet connection and try again.">
        <source>The update server could not be reached. Check your internet connection and try again.</source>
        <translation>تعذّر الوصول إلى خادم التحديثات. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى.</translation>
    </message>
    <message id="The update server answered with an error. Try again later.">
        <source>The update server answered with an error. Try again later.</source>
        <translation>أجاب خادم التحديثات بخطأ. حاول مرة أخرى لاحقًا.</translation>
    </message>
    <message id="The update server's answer could not be read.">
        <source>The update server's answer could not be read.</source>
        <translation>تعذّرت قراءة ردّ خادم التحديثات.</translation>
    </message>
    <message id="The update could not be downloaded.">
        <source>The update could not be downloaded.</source>
        <translation>تعذّر تنزيل التحديث.</translation>
    </message>
    <message id="The update's signature does not check, so it was not installed.">
        <source>The update's signature does not check, so it was not installed.</source>
        <translation>توقيع التحديث غير صالح، لذلك لم يُثبَّت.</translation>
    </message>
    <message id="The downloaded copy is not a valid newer version, so it was not installed.">
        <source>The downloaded copy is not a valid newer version, so it was not installed.</source>
        <translation>النسخة التي نُزّلت ليست إصدارًا أحدث صالحًا، لذلك لم تُثبَّت.</translation>
    </message>
    <message id="The application could not be replaced; this version keeps running.">
        <source>The application could not be replaced; this version keeps running.</source>
        <translation>تعذّر استبدال التطبيق؛ سيستمر هذا الإصدار في العمل.</translation>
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
    <message id="Keep this computer clean and focused: block distractions, filter the web and take mindful pauses.">
        <source>Keep this computer clean and focused: block distractions, filter the web and take mindful pauses.</source>
        <translation>حافظ على هذا الحاسوب نظيفًا ومركّزًا: احجب المشتتات، وصفِّ الويب، وخذ وقفات واعية.</translation>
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
    <message id="Unlocking lets you change this computer's settings for 15 minutes.">
        <source>Unlocking lets you change this computer's settings for 15 minutes.</source>
        <translation>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة 15 دقيقة.</translation>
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
    <message id="This computer is managed by an organisation: its data cannot be erased here.">
        <source>This computer is managed by an organisation: its data cannot be erased here.</source>
        <translation>يُدار هذا الحاسوب من قِبل مؤسسة: لا يمكن مسح بياناته هنا.</translation>
    </message>
    <message id="A parent must unlock this computer first.">
        <source>A parent must unlock this computer first.</source>
        <translation>يجب أن يفتح أحد الوالدين قفل هذا الحاسوب أولاً.</translation>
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
    <message id="Add PIN Code">
        <source>Add PIN Code</source>
        <translation>أضف رمز PIN</translation>
    </message>
    <message id="Confirm PIN Code">
        <source>Confirm PIN Code</source>
        <translation>أكّد رمز PIN</translation>
    </message>
    <message id="Remove PIN Code">
        <source>Remove PIN Code</source>
        <translation>أزل رمز PIN</translation>
    </message>
    <message id="Emergency code">
        <source>Emergency code</source>
        <translation>رمز الطوارئ</translation>
    </message>
    <message id="PINs don't match">
        <source>PINs don't match</source>
        <translation>رمزا PIN غير متطابقين</translation>
    </message>
    <message id="Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.">
        <source>Secure storage is unavailable. Vesk Redav stays locked until it can read your PIN.</source>
        <translation>التخزين الآمن غير متاح. يبقى Vesk Redav مقفلًا حتى يتمكن من قراءة رمز PIN الخاص بك.</translation>
    </message>
    <message id="Too many attempts. Try again later.">
        <source>Too many attempts. Try again later.</source>
        <translation>محاولات كثيرة جدًا. حاول مرة أخرى لاحقًا.</translation>
    </message>
    <message id="Pin Code">
        <source>Pin Code</source>
        <translation>رمز PIN</translation>
    </message>
    <message id="Require a PIN to access Vesk Redav and change settings">
        <source>Require a PIN to access Vesk Redav and change settings</source>
        <translation>اطلب رمز PIN للوصول إلى Vesk Redav وتغيير الإعدادات</translation>
    </message>
    <message id="Emergency Pass">
        <source>Emergency Pass</source>
        <translation>تصريح الطوارئ</translation>
    </message>
    <message id="Pause blocking for one hour in a real emergency">
        <source>Pause blocking for one hour in a real emergency</source>
        <translation>أوقف الحظر لمدة ساعة واحدة في حالة طوارئ حقيقية</translation>
    </message>
    <message id="Available">
        <source>Available</source>
        <translation>متاح</translation>
    </message>
    <message id="Used">
        <source>Used</source>
        <translation>مُستخدَم</translation>
    </message>
    <message id="Blocking stops for one hour — apps, websites, limits and Strict Mode.">
        <source>Blocking stops for one hour — apps, websites, limits and Strict Mode.</source>
        <translation>يتوقف الحظر لمدة ساعة — التطبيقات والمواقع والحدود والوضع الصارم.</translation>
    </message>
    <message id="Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.">
        <source>Safe Internet stays on. Nothing can be edited or deleted, and blocking returns on its own.</source>
        <translation>يبقى الإنترنت الآمن مفعّلاً. لا يمكن تعديل أو حذف أي شيء، ويعود الحظر من تلقاء نفسه.</translation>
    </message>
    <message id="Any instant block ends for good, and today&apos;s scheduled blocks stop until tomorrow.">
        <source>Any instant block ends for good, and today's scheduled blocks stop until tomorrow.</source>
        <translation>ينتهي أي حظر فوري نهائياً، وتتوقف عمليات الحظر المجدولة اليوم حتى الغد.</translation>
    </message>
    <message id="Blocking is paused. It comes back automatically.">
        <source>Blocking is paused. It comes back automatically.</source>
        <translation>الحظر متوقف مؤقتاً. سيعود تلقائياً.</translation>
    </message>
    <message id="Blocking comes back in under a minute.">
        <source>Blocking comes back in under a minute.</source>
        <translation>يعود الحظر خلال أقل من دقيقة.</translation>
    </message>
    <message id="Hold to pause blocking for 1 hour">
        <source>Hold to pause blocking for 1 hour</source>
        <translation>اضغط مطولاً لإيقاف الحظر لمدة ساعة</translation>
    </message>
    <message id="Keep holding…">
        <source>Keep holding…</source>
        <translation>واصل الضغط…</translation>
    </message>
    <message id="This is your one pass this week.">
        <source>This is your one pass this week.</source>
        <translation>هذا هو تصريحك الوحيد هذا الأسبوع.</translation>
    </message>
    <message id="Nothing is being blocked right now, so there is nothing to pause.">
        <source>Nothing is being blocked right now, so there is nothing to pause.</source>
        <translation>لا شيء محظور الآن، لذا لا يوجد ما يمكن إيقافه.</translation>
    </message>
    <message id="Your weekly pass is used. The next one is available %1.">
        <source>Your weekly pass is used. The next one is available %1.</source>
        <translation>تم استخدام تصريحك الأسبوعي. التصريح التالي متاح %1.</translation>
    </message>
    <message id="Have a code from support?">
        <source>Have a code from support?</source>
        <translation>هل لديك رمز من الدعم؟</translation>
    </message>
    <message id="Enter code">
        <source>Enter code</source>
        <translation>أدخل الرمز</translation>
    </message>
    <message id="Contact the support team to get your emergency code">
        <source>Contact the support team to get your emergency code</source>
        <translation>تواصل مع فريق الدعم للحصول على رمز الطوارئ</translation>
    </message>
    <message id="Use code">
        <source>Use code</source>
        <translation>استخدم الرمز</translation>
    </message>
    <message id="This code was already used today">
        <source>This code was already used today</source>
        <translation>تم استخدام هذا الرمز اليوم بالفعل</translation>
    </message>
    <message id="A pass is already running">
        <source>A pass is already running</source>
        <translation>هناك تصريح قيد التشغيل بالفعل</translation>
    </message>
    <message id="Unlock">
        <source>Unlock</source>
        <translation>فتح القفل</translation>
    </message>
    <message id="This code has expired">
        <source>This code has expired</source>
        <translation>انتهت صلاحية هذا الرمز</translation>
    </message>
    <message id="Invalid code">
        <source>Invalid code</source>
        <translation>رمز غير صالح</translation>
    </message>
    <message id="This code has already been used">
        <source>This code has already been used</source>
        <translation>تم استخدام هذا الرمز من قبل</translation>
    </message>
    <message id="Share this code with your child to temporarily bypass protection">
        <source>Share this code with your child to temporarily bypass protection</source>
        <translation>شارك هذا الرمز مع طفلك لتجاوز الحماية مؤقتًا</translation>
    </message>
    <message id="Copied!">
        <source>Copied!</source>
        <translation>تم النسخ!</translation>
    </message>
    <message id="Copy Code">
        <source>Copy Code</source>
        <translation>نسخ الرمز</translation>
    </message>
    <message id="Valid for %@">
        <source>Valid for %@</source>
        <translation>صالح لمدة %@</translation>
    </message>
    <message id="Expires: %@">
        <source>Expires: %@</source>
        <translation>ينتهي: %@</translation>
    </message>
    <message id="This code will allow your child to bypass protection for the specified duration. Only share it when necessary.">
        <source>This code will allow your child to bypass protection for the specified duration. Only share it when necessary.</source>
        <translation>سيسمح هذا الرمز لطفلك بتجاوز الحماية للمدة المحددة. لا تشاركه إلا عند الضرورة.</translation>
    </message>
    <message id="Done">
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message id="Remove">
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message id="%lld.">
        <source>%lld.</source>
        <translation>%lld.</translation>
    </message>
    <message id="Emergency Access System">
        <source>Emergency Access System</source>
        <translation>نظام الوصول في حالات الطوارئ</translation>
    </message>
    <message id="Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.">
        <source>Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.</source>
        <translation>أنشئ رموزًا مؤقتة تسمح لطفلك بتعطيل الحماية في حالات الطوارئ الحقيقية. تعمل الرموز دون اتصال بالإنترنت وتنتهي صلاحيتها تلقائيًا.</translation>
    </message>
    <message id="Select Duration">
        <source>Select Duration</source>
        <translation>اختر المدة</translation>
    </message>
    <message id="Code will be valid for this duration">
        <source>Code will be valid for this duration</source>
        <translation>سيكون الرمز صالحًا لهذه المدة</translation>
    </message>
    <message id="%lld min">
        <source>%lld min</source>
        <translation>%lld دقيقة</translation>
    </message>
    <message id="6 hours">
        <source>6 hours</source>
        <translation>6 ساعات</translation>
    </message>
    <message id="Generate Emergency Code">
        <source>Generate Emergency Code</source>
        <translation>إنشاء رمز طوارئ</translation>
    </message>
    <message id="Active Codes">
        <source>Active Codes</source>
        <translation>الرموز النشطة</translation>
    </message>
    <message id="%lld/%lld">
        <source>%lld/%lld</source>
        <translation>%lld/%lld</translation>
    </message>
    <message id="How It Works">
        <source>How It Works</source>
        <translation>كيف يعمل</translation>
    </message>
    <message id="Code Generated!">
        <source>Code Generated!</source>
        <translation>تم إنشاء الرمز!</translation>
    </message>
    <message id="Share this code with your child">
        <source>Share this code with your child</source>
        <translation>شارك هذا الرمز مع طفلك</translation>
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
    <message id="Stop Vesk Redav being deleted">
        <source>Stop Vesk Redav being deleted</source>
        <translation>امنع حذف Vesk Redav</translation>
    </message>
    <message id="Vesk Redav can't be deleted">
        <source>Vesk Redav can't be deleted</source>
        <translation>لا يمكن حذف Vesk Redav</translation>
    </message>
    <message id="Tap to confirm">
        <source>Tap to confirm</source>
        <translation>انقر للتأكيد</translation>
    </message>
    <message id="Disabling — %1">
        <source>Disabling — %1</source>
        <translation>جارٍ الإيقاف — %1</translation>
    </message>
    <message id="Needs approval to start at login">
        <source>Needs approval to start at login</source>
        <translation>تحتاج إلى موافقة للتشغيل عند تسجيل الدخول</translation>
    </message>
    <message id="Allow Vesk Redav to start at login in your desktop&apos;s settings › Startup Applications.">
        <source>Allow Vesk Redav to start at login in your desktop&apos;s settings › Startup Applications.</source>
        <translation>اسمح لـ Vesk Redav بالتشغيل عند تسجيل الدخول من إعدادات سطح المكتب › تطبيقات بدء التشغيل.</translation>
    </message>
    <message id="Not active — tap to fix">
        <source>Not active — tap to fix</source>
        <translation>غير مفعّلة — انقر للإصلاح</translation>
    </message>
    <message id="Set by your organisation">
        <source>Set by your organisation</source>
        <translation>مفروضة من مؤسستك</translation>
    </message>
    <message id="Action">
        <source>Action</source>
        <translation>إجراء</translation>
    </message>
    <message id="Pending">
        <source>Pending</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message id="Fix">
        <source>Fix</source>
        <translation>إصلاح</translation>
    </message>
    <message id="Turn on Uninstall Protection?">
        <source>Turn on Uninstall Protection?</source>
        <translation>تشغيل الحماية من الإزالة؟</translation>
    </message>
    <message id="Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim.">
        <source>Vesk Redav can't be deleted while this is on. Turning it back off takes a 24-hour wait, so you can't remove it on a whim.</source>
        <translation>لا يمكن حذف Vesk Redav ما دامت هذه الحماية مفعّلة. يتطلب إيقافها انتظار 24 ساعة، فلا يمكنك إزالته في لحظة اندفاع.</translation>
    </message>
    <message id="Turn On">
        <source>Turn On</source>
        <translation>تشغيل</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message id="Couldn't Turn On">
        <source>Couldn't Turn On</source>
        <translation>تعذّر التشغيل</translation>
    </message>
    <message id="Turn off Uninstall Protection?">
        <source>Turn off Uninstall Protection?</source>
        <translation>إيقاف الحماية من الإزالة؟</translation>
    </message>
    <message id="Your child will be able to delete Vesk Redav from this computer.">
        <source>Your child will be able to delete Vesk Redav from this computer.</source>
        <translation>سيتمكن طفلك من حذف Vesk Redav من هذا الحاسوب.</translation>
    </message>
    <message id="Turn Off">
        <source>Turn Off</source>
        <translation>إيقاف</translation>
    </message>
    <message id="Start the 24-hour cooldown">
        <source>Start the 24-hour cooldown</source>
        <translation>ابدأ فترة الانتظار البالغة 24 ساعة</translation>
    </message>
    <message id="After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.">
        <source>After 24 hours, you can turn Uninstall Protection off. It stays on during the wait, and you can cancel anytime.</source>
        <translation>بعد 24 ساعة، يمكنك إيقاف الحماية من الإزالة. تبقى مفعّلة أثناء الانتظار، ويمكنك الإلغاء في أي وقت.</translation>
    </message>
    <message id="Start cooldown">
        <source>Start cooldown</source>
        <translation>بدء فترة الانتظار</translation>
    </message>
    <message id="Cooldown in progress">
        <source>Cooldown in progress</source>
        <translation>فترة الانتظار جارية</translation>
    </message>
    <message id="Uninstall Protection is still on. After the cooldown ends, you can complete the disable.">
        <source>Uninstall Protection is still on. After the cooldown ends, you can complete the disable.</source>
        <translation>لا تزال الحماية من الإزالة مفعّلة. بعد انتهاء فترة الانتظار، يمكنك إتمام الإيقاف.</translation>
    </message>
    <message id="🧪 Skip cooldown">
        <source>🧪 Skip cooldown</source>
        <translation>🧪 تخطي فترة الانتظار</translation>
    </message>
    <message id="I want protection again">
        <source>I want protection again</source>
        <translation>أريد الحماية مجددًا</translation>
    </message>
    <message id="Not required by your organisation">
        <source>Not required by your organisation</source>
        <translation>غير مطلوبة من مؤسستك</translation>
    </message>
    <message id="Cooldown complete">
        <source>Cooldown complete</source>
        <translation>انتهت فترة الانتظار</translation>
    </message>
    <message id="Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.">
        <source>Tap Confirm Disable to turn off Uninstall Protection. Changed your mind? Tap I want protection again — it stays on.</source>
        <translation>انقر «تأكيد الإيقاف» لإيقاف الحماية من الإزالة. هل غيّرت رأيك؟ انقر «أريد الحماية مجددًا» فتبقى مفعّلة.</translation>
    </message>
    <message id="Confirm Disable">
        <source>Confirm Disable</source>
        <translation>تأكيد الإيقاف</translation>
    </message>
    <message id="Use an emergency code">
        <source>Use an emergency code</source>
        <translation>استخدام رمز طوارئ</translation>
    </message>
    <message id="Move Vesk Redav to the Applications folder to turn on uninstall protection.">
        <source>Move Vesk Redav to the Applications folder to turn on uninstall protection.</source>
        <translation>انقل Vesk Redav إلى مجلد التطبيقات لتشغيل الحماية من الإزالة.</translation>
    </message>
    <message id="Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.">
        <source>Ask an administrator to reinstall Vesk Redav to turn on uninstall protection.</source>
        <translation>اطلب من أحد المسؤولين إعادة تثبيت Vesk Redav لتشغيل الحماية من الإزالة.</translation>
    </message>
    <message id="Couldn't save uninstall protection. Try again.">
        <source>Couldn't save uninstall protection. Try again.</source>
        <translation>تعذّر حفظ الحماية من الإزالة. حاول مرة أخرى.</translation>
    </message>
    <message id="Breathe in">
        <source>Breathe in</source>
        <translation>تنفّس شهيقاً</translation>
    </message>
    <message id="Breathe out">
        <source>Breathe out</source>
        <translation>تنفّس زفيراً</translation>
    </message>
    <message id="Attempts to open %@ within 24 hours.">
        <source>Attempts to open %@ within 24 hours.</source>
        <translation>محاولات فتح %@ خلال 24 ساعة.</translation>
    </message>
    <message id="Wait for %llds">
        <source>Wait for %llds</source>
        <translation>انتظر %lld ث</translation>
    </message>
    <message id="I don&apos;t want to open %@">
        <source>I don&apos;t want to open %@</source>
        <translation>لا أريد فتح %@</translation>
    </message>
    <message id="Continue to %@">
        <source>Continue to %@</source>
        <translation>المتابعة إلى %@</translation>
    </message>
    <message id="%lldd">
        <source>%lldd</source>
        <translation>%lld ي</translation>
    </message>
    <message id="%llds">
        <source>%llds</source>
        <translation>%lld ث</translation>
    </message>
    <message id="%lldh">
        <source>%lldh</source>
        <translation>%lld س</translation>
    </message>
    <message id="None selected">
        <source>None selected</source>
        <translation>لم يتم تحديد شيء</translation>
    </message>
    <message id="Name">
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message id="Focus Session">
        <source>Focus Session</source>
        <translation>جلسة تركيز</translation>
    </message>
    <message id="Instant Block">
        <source>Instant Block</source>
        <translation>حظر فوري</translation>
    </message>
    <message id="Always Block">
        <source>Always Block</source>
        <translation>حظر دائم</translation>
    </message>
    <message id="hours">
        <source>hours</source>
        <translation>ساعات</translation>
    </message>
    <message id="minutes">
        <source>minutes</source>
        <translation>دقائق</translation>
    </message>
    <message id="Repeat on">
        <source>Repeat on</source>
        <translation>التكرار في</translation>
    </message>
    <message id="Every day">
        <source>Every day</source>
        <translation>كل يوم</translation>
    </message>
    <message id="Weekdays">
        <source>Weekdays</source>
        <translation>أيام العمل</translation>
    </message>
    <message id="Weekends">
        <source>Weekends</source>
        <translation>عطلة نهاية الأسبوع</translation>
    </message>
    <message id="Select at least one day">
        <source>Select at least one day</source>
        <translation>اختر يومًا واحدًا على الأقل</translation>
    </message>
    <message id="Strict Mode">
        <source>Strict Mode</source>
        <translation>الوضع الصارم</translation>
    </message>
    <message id="%lldm">
        <source>%lldm</source>
        <translation>%lld د</translation>
    </message>
    <message id="Choose the apps to pause">
        <source>Choose the apps to pause</source>
        <translation>اختر التطبيقات التي تتوقف قبلها</translation>
    </message>
    <message id="Choose the websites to pause">
        <source>Choose the websites to pause</source>
        <translation>اختر المواقع التي تتوقف قبلها</translation>
    </message>
    <message id="Vesk Redav takes over for a short breath each time you open one of these.">
        <source>Vesk Redav takes over for a short breath each time you open one of these.</source>
        <translation>يأخذ Vesk Redav لحظة تنفّس قصيرة في كل مرة تفتح فيها أحد هذه التطبيقات.</translation>
    </message>
    <message id="Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.">
        <source>Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.</source>
        <translation>يتوقف Vesk Redav قبل تحميل الموقع. تبقى المواقع المحظورة في حاجب المواقع محظورة.</translation>
    </message>
    <message id="Apps">
        <source>Apps</source>
        <translation>التطبيقات</translation>
    </message>
    <message id="Websites">
        <source>Websites</source>
        <translation>المواقع</translation>
    </message>
    <message id="Search apps">
        <source>Search apps</source>
        <translation>ابحث في التطبيقات</translation>
    </message>
    <message id="Website, e.g. ">
        <source>Website, e.g. </source>
        <translation>موقع، مثل </translation>
    </message>
    <message id="Add">
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message id="No websites yet.">
        <source>No websites yet.</source>
        <translation>لا توجد مواقع بعد.</translation>
    </message>
    <message id="There are no apps to choose from.">
        <source>There are no apps to choose from.</source>
        <translation>لا توجد تطبيقات للاختيار منها.</translation>
    </message>
    <message id="No app matches your search.">
        <source>No app matches your search.</source>
        <translation>لا يوجد تطبيق يطابق بحثك.</translation>
    </message>
    <message id="Couldn't reach Vesk ID. Try again.">
        <source>Couldn't reach Vesk ID. Try again.</source>
        <translation>تعذّر الوصول إلى Vesk ID. حاول مرة أخرى.</translation>
    </message>
    <message id="New">
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message id="calm">
        <source>calm</source>
        <translation>هادئ</translation>
    </message>
    <message id="steady">
        <source>steady</source>
        <translation>ثابت</translation>
    </message>
    <message id="building">
        <source>building</source>
        <translation>في تقدّم</translation>
    </message>
    <message id="Pause Before Opening">
        <source>Pause Before Opening</source>
        <translation>توقّف قبل الفتح</translation>
    </message>
    <message id="%1 apps · breathe first">
        <source>%1 apps · breathe first</source>
        <translation>%1 تطبيقات · تنفّس أولاً</translation>
    </message>
    <message id="One breath before you scroll">
        <source>One breath before you scroll</source>
        <translation>نَفَس واحد قبل أن تتصفح</translation>
    </message>
    <message id="Set up">
        <source>Set up</source>
        <translation>إعداد</translation>
    </message>
    <message id="Calm day">
        <source>Calm day</source>
        <translation>يوم هادئ</translation>
    </message>
    <message id="nothing pulled at you">
        <source>nothing pulled at you</source>
        <translation>لم يجذبك شيء</translation>
    </message>
    <message id="%1 let go today">
        <source>%1 let go today</source>
        <translation>%1 تركتها اليوم</translation>
    </message>
    <message id="Congratulations! Your device is now protected by Vesk Redav">
        <source>Congratulations! Your device is now protected by Vesk Redav</source>
        <translation>تهانينا! جهازك الآن محميّ بواسطة Vesk Redav</translation>
    </message>
    <message id="Exposed to all the harm of online">
        <source>Exposed to all the harm of online</source>
        <translation>معرَّض لكل أضرار الإنترنت</translation>
    </message>
    <message id="Harmful site + Youtube + search">
        <source>Harmful site + Youtube + search</source>
        <translation>المواقع الضارة + يوتيوب + البحث</translation>
    </message>
    <message id="Harmful site + search">
        <source>Harmful site + search</source>
        <translation>المواقع الضارة + البحث</translation>
    </message>
    <message id="Harmful sites only">
        <source>Harmful sites only</source>
        <translation>المواقع الضارة فقط</translation>
    </message>
    <message id="Your device will use the default DNS from your internet provider, which typically doesn&apos;t filter harmful content">
        <source>Your device will use the default DNS from your internet provider, which typically doesn&apos;t filter harmful content</source>
        <translation>سيستخدم جهازك خادم DNS الافتراضي لمزوّد الإنترنت، وهو عادةً لا يصفّي المحتوى الضار</translation>
    </message>
    <message id="Harmful Websites Blocked">
        <source>Harmful Websites Blocked</source>
        <translation>حظر المواقع الضارة</translation>
    </message>
    <message id="Advanced protection against malware, phishing and explicit content websites">
        <source>Advanced protection against malware, phishing and explicit content websites</source>
        <translation>حماية متقدمة من البرمجيات الخبيثة والتصيّد ومواقع المحتوى الفاضح</translation>
    </message>
    <message id="Ad Blocking">
        <source>Ad Blocking</source>
        <translation>حظر الإعلانات</translation>
    </message>
    <message id="Comprehensive ad blocking for a cleaner browsing experience">
        <source>Comprehensive ad blocking for a cleaner browsing experience</source>
        <translation>حظر شامل للإعلانات لتجربة تصفّح أنظف</translation>
    </message>
    <message id="Safe Search">
        <source>Safe Search</source>
        <translation>البحث الآمن</translation>
    </message>
    <message id="Enforces safe search on major search engines to filter explicit content">
        <source>Enforces safe search on major search engines to filter explicit content</source>
        <translation>يفرض البحث الآمن في محركات البحث الكبرى لتصفية المحتوى الفاضح</translation>
    </message>
    <message id="Kid-friendly Youtube">
        <source>Kid-friendly Youtube</source>
        <translation>يوتيوب مناسب للأطفال</translation>
    </message>
    <message id="Restricts YouTube to more appropriate content for children">
        <source>Restricts YouTube to more appropriate content for children</source>
        <translation>يقصر يوتيوب على محتوى أنسب للأطفال</translation>
    </message>
    <message id="Youtube Comments Hidden">
        <source>Youtube Comments Hidden</source>
        <translation>إخفاء تعليقات يوتيوب</translation>
    </message>
    <message id="Prevents viewing of potentially inappropriate comments on YouTube">
        <source>Prevents viewing of potentially inappropriate comments on YouTube</source>
        <translation>يمنع عرض التعليقات التي قد تكون غير لائقة على يوتيوب</translation>
    </message>
    <message id="We recommend enabling at least the Low protection level for basic safety online">
        <source>We recommend enabling at least the Low protection level for basic safety online</source>
        <translation>نوصي بتفعيل مستوى الحماية المنخفض على الأقل لأمان أساسي على الإنترنت</translation>
    </message>
    <message id="Strong protection is perfect for family devices and children&apos;s use">
        <source>Strong protection is perfect for family devices and children&apos;s use</source>
        <translation>الحماية القوية مثالية لأجهزة العائلة واستخدام الأطفال</translation>
    </message>
    <message id="This protection is ideal for most users. For maximum safety, consider Strong protection">
        <source>This protection is ideal for most users. For maximum safety, consider Strong protection</source>
        <translation>هذه الحماية مثالية لمعظم المستخدمين. لأقصى درجات الأمان، فكّر في الحماية القوية</translation>
    </message>
    <message id="For families with children, consider upgrading to Medium or Strong protection">
        <source>For families with children, consider upgrading to Medium or Strong protection</source>
        <translation>للعائلات التي لديها أطفال، فكّر في الترقية إلى الحماية المتوسطة أو القوية</translation>
    </message>
    <message id="%lld of %lld">
        <source>%lld of %lld</source>
        <translation>%lld من %lld</translation>
    </message>
    <message id="Immediately">
        <source>Immediately</source>
        <translation>فوراً</translation>
    </message>
    <message id="30 seconds">
        <source>30 seconds</source>
        <translation>30 ثانية</translation>
    </message>
    <message id="1 minute">
        <source>1 minute</source>
        <translation>دقيقة واحدة</translation>
    </message>
    <message id="5 minutes">
        <source>5 minutes</source>
        <translation>5 دقائق</translation>
    </message>
    <message id="15 minutes">
        <source>15 minutes</source>
        <translation>15 دقيقة</translation>
    </message>
    <message id="Add an app to guard. Vesk Redav will pause it before it opens.">
        <source>Add an app to guard. Vesk Redav will pause it before it opens.</source>
        <translation>أضف تطبيقاً لحمايته. سيتوقف Vesk Redav قبل أن يُفتح.</translation>
    </message>
    <message id="Time each app has given back to you.">
        <source>Time each app has given back to you.</source>
        <translation>الوقت الذي أعاده إليك كل تطبيق.</translation>
    </message>
    <message id="Breathes for %@">
        <source>Breathes for %@</source>
        <translation>تنفّس لمدة %@</translation>
    </message>
    <message id="Pauses again after %@">
        <source>Pauses again after %@</source>
        <translation>يتوقف مجدداً بعد %@</translation>
    </message>
    <message id="Opens today: %lld of %lld">
        <source>Opens today: %lld of %lld</source>
        <translation>مرات الفتح اليوم: %lld من %lld</translation>
    </message>
    <message id="Summary">
        <source>Summary</source>
        <translation>الملخص</translation>
    </message>
    <message id="This Month">
        <source>This Month</source>
        <translation>هذا الشهر</translation>
    </message>
    <message id="Last Month">
        <source>Last Month</source>
        <translation>الشهر الماضي</translation>
    </message>
    <message id="This Week">
        <source>This Week</source>
        <translation>هذا الأسبوع</translation>
    </message>
    <message id="Last Week">
        <source>Last Week</source>
        <translation>الأسبوع الماضي</translation>
    </message>
    <message id="Today">
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message id="let go">
        <source>let go</source>
        <translation>تركتها</translation>
    </message>
    <message id="All time">
        <source>All time</source>
        <translation>منذ البداية</translation>
    </message>
    <message id="Prevented">
        <source>Prevented</source>
        <translation>ما تم منعه</translation>
    </message>
    <message id="Time saved">
        <source>Time saved</source>
        <translation>الوقت الموفَّر</translation>
    </message>
    <message id="Pause again after">
        <source>Pause again after</source>
        <translation>التوقّف مجدداً بعد</translation>
    </message>
    <message id="How soon a guarded app can interrupt you again once you continue to it.">
        <source>How soon a guarded app can interrupt you again once you continue to it.</source>
        <translation>متى يمكن لتطبيق محميّ أن يوقفك مجدداً بعد أن تتابع إليه.</translation>
    </message>
    <message id="How it works">
        <source>How it works</source>
        <translation>كيف يعمل</translation>
    </message>
    <message id="Got it">
        <source>Got it</source>
        <translation>فهمت</translation>
    </message>
    <message id="You reach for a distracting app">
        <source>You reach for a distracting app</source>
        <translation>تمدّ يدك إلى تطبيق مشتِّت</translation>
    </message>
    <message id="Instagram, TikTok, YouTube — whichever ones you choose to guard.">
        <source>Instagram, TikTok, YouTube — whichever ones you choose to guard.</source>
        <translation>التطبيقات التي تختار حمايتها — مثل Instagram وTikTok وYouTube.</translation>
    </message>
    <message id="Vesk Redav steps in first">
        <source>Vesk Redav steps in first</source>
        <translation>يتدخّل Vesk Redav أولاً</translation>
    </message>
    <message id="The app waits while you take one slow, deliberate breath.">
        <source>The app waits while you take one slow, deliberate breath.</source>
        <translation>ينتظر التطبيق بينما تأخذ نَفَساً واحداً بطيئاً ومتأنّياً.</translation>
    </message>
    <message id="Then you decide">
        <source>Then you decide</source>
        <translation>ثم تقرّر أنت</translation>
    </message>
    <message id="Continue if you meant to. Back out if it was only habit — and we count the time you kept.">
        <source>Continue if you meant to. Back out if it was only habit — and we count the time you kept.</source>
        <translation>تابع إن كنت تقصد ذلك. وتراجع إن كانت مجرد عادة — وسنحسب لك الوقت الذي حفظته.</translation>
    </message>
    <message id="Prevented attempts">
        <source>Prevented attempts</source>
        <translation>المحاولات الممنوعة</translation>
    </message>
    <message id="Last 24 hours">
        <source>Last 24 hours</source>
        <translation>آخر 24 ساعة</translation>
    </message>
    <message id="How many times you reached for a guarded app in the last 24 hours, then decided not to continue.">
        <source>How many times you reached for a guarded app in the last 24 hours, then decided not to continue.</source>
        <translation>عدد المرات التي مددت فيها يدك إلى تطبيق محميّ خلال آخر 24 ساعة ثم قررت عدم المتابعة.</translation>
    </message>
    <message id="Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and take the breath.">
        <source>Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and take the breath.</source>
        <translation>في كل مرة تتراجع فيها عن تطبيق محميّ تُسجَّل هنا. لا شيء بعد — افتح أحد تطبيقاتك وخذ النَّفَس.</translation>
    </message>
    <message id="Every app you back out of gives you time back. Here is what that has added up to so far.">
        <source>Every app you back out of gives you time back. Here is what that has added up to so far.</source>
        <translation>كل تطبيق تتراجع عنه يعيد إليك وقتاً. هذا ما تجمّع منه حتى الآن.</translation>
    </message>
    <message id="Preventions">
        <source>Preventions</source>
        <translation>مرات الامتناع</translation>
    </message>
    <message id="Time saved with %@">
        <source>Time saved with %@</source>
        <translation>الوقت الموفَّر مع %@</translation>
    </message>
    <message id="Times you reached for it">
        <source>Times you reached for it</source>
        <translation>مرات مددت يدك إليه</translation>
    </message>
    <message id="Times you walked away">
        <source>Times you walked away</source>
        <translation>مرات ابتعدت عنه</translation>
    </message>
    <message id="Credited per prevention">
        <source>Credited per prevention</source>
        <translation>المحتسب لكل امتناع</translation>
    </message>
    <message id="Remove from list">
        <source>Remove from list</source>
        <translation>إزالة من القائمة</translation>
    </message>
    <message id="Remove %@?">
        <source>Remove %@?</source>
        <translation>إزالة %@؟</translation>
    </message>
    <message id="This clears the figures for %@, takes it off your list, and stops pausing it.">
        <source>This clears the figures for %@, takes it off your list, and stops pausing it.</source>
        <translation>سيمسح هذا أرقام %@ ويزيله من قائمتك ويوقف التوقّف قبله.</translation>
    </message>
    <message id="Delete">
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message id="Session Locked">
        <source>Session Locked</source>
        <translation>الجلسة مقفلة</translation>
    </message>
    <message id="This session is in Strict Mode. It can't be stopped or edited.">
        <source>This session is in Strict Mode. It can't be stopped or edited.</source>
        <translation>هذه الجلسة في الوضع الصارم. لا يمكن إيقافها أو تعديلها.</translation>
    </message>
    <message id="When should it block?">
        <source>When should it block?</source>
        <translation>متى يجب أن يبدأ الحظر؟</translation>
    </message>
    <message id="Always">
        <source>Always</source>
        <translation>دائمًا</translation>
    </message>
    <message id="Blocked until you turn it off">
        <source>Blocked until you turn it off</source>
        <translation>محظور حتى تقوم بإيقافه</translation>
    </message>
    <message id="Now">
        <source>Now</source>
        <translation>الآن</translation>
    </message>
    <message id="Start now for a set time">
        <source>Start now for a set time</source>
        <translation>ابدأ الآن لمدة محددة</translation>
    </message>
    <message id="Schedule">
        <source>Schedule</source>
        <translation>جدول</translation>
    </message>
    <message id="Set hours on chosen days">
        <source>Set hours on chosen days</source>
        <translation>ساعات محددة في أيام مختارة</translation>
    </message>
    <message id="Select Apps">
        <source>Select Apps</source>
        <translation>اختر التطبيقات</translation>
    </message>
    <message id="Select Websites">
        <source>Select Websites</source>
        <translation>اختر المواقع</translation>
    </message>
    <message id="How long?">
        <source>How long?</source>
        <translation>كم المدة؟</translation>
    </message>
    <message id="Ends at %@">
        <source>Ends at %@</source>
        <translation>ينتهي في %@</translation>
    </message>
    <message id="Starts">
        <source>Starts</source>
        <translation>يبدأ</translation>
    </message>
    <message id="Ends">
        <source>Ends</source>
        <translation>ينتهي</translation>
    </message>
    <message id="Ends next day">
        <source>Ends next day</source>
        <translation>ينتهي في اليوم التالي</translation>
    </message>
    <message id="This session can't be stopped once it starts">
        <source>This session can't be stopped once it starts</source>
        <translation>لا يمكن إيقاف هذه الجلسة بعد بدئها</translation>
    </message>
    <message id="Once saved, this schedule can't be edited or deleted">
        <source>Once saved, this schedule can't be edited or deleted</source>
        <translation>بعد الحفظ لا يمكن تعديل هذا الجدول أو حذفه</translation>
    </message>
    <message id="This block is in Strict Mode and can't be edited.">
        <source>This block is in Strict Mode and can't be edited.</source>
        <translation>هذا الحظر في الوضع الصارم ولا يمكن تعديله.</translation>
    </message>
    <message id="Save Schedule">
        <source>Save Schedule</source>
        <translation>حفظ الجدول</translation>
    </message>
    <message id="Start Now">
        <source>Start Now</source>
        <translation>ابدأ الآن</translation>
    </message>
    <message id="Start Blocking">
        <source>Start Blocking</source>
        <translation>ابدأ الحظر</translation>
    </message>
    <message id="Only %lld websites open">
        <source>Only %lld websites open</source>
        <translation>%lld مواقع مفتوحة فقط</translation>
    </message>
    <message id="%lld websites">
        <source>%lld websites</source>
        <translation>%lld مواقع</translation>
    </message>
    <message id="%lld apps">
        <source>%lld apps</source>
        <translation>%lld تطبيقات</translation>
    </message>
    <message id="%lld sites">
        <source>%lld sites</source>
        <translation>%lld مواقع</translation>
    </message>
    <message id="Every website blocked">
        <source>Every website blocked</source>
        <translation>كل المواقع محظورة</translation>
    </message>
    <message id="No list">
        <source>No list</source>
        <translation>لا قائمة</translation>
    </message>
    <message id="Blocks %@ for %@">
        <source>Blocks %@ for %@</source>
        <translation>يحظر %@ لمدة %@</translation>
    </message>
    <message id="Blocks %@">
        <source>Blocks %@</source>
        <translation>يحظر %@</translation>
    </message>
    <message id="Starts now · ends at %@">
        <source>Starts now · ends at %@</source>
        <translation>يبدأ الآن · ينتهي في %@</translation>
    </message>
    <message id="At all times, until you turn it off">
        <source>At all times, until you turn it off</source>
        <translation>في كل الأوقات، حتى تقوم بإيقافه</translation>
    </message>
    <message id="Name this block">
        <source>Name this block</source>
        <translation>سمِّ هذا الحظر</translation>
    </message>
    <message id="Schedule Name">
        <source>Schedule Name</source>
        <translation>اسم الجدول</translation>
    </message>
    <message id="e.g., Study, Work, Sleep">
        <source>e.g., Study, Work, Sleep</source>
        <translation>مثل: دراسة، عمل، نوم</translation>
    </message>
    <message id="Time Range">
        <source>Time Range</source>
        <translation>النطاق الزمني</translation>
    </message>
    <message id="From">
        <source>From</source>
        <translation>من</translation>
    </message>
    <message id="To">
        <source>To</source>
        <translation>إلى</translation>
    </message>
    <message id="Days">
        <source>Days</source>
        <translation>الأيام</translation>
    </message>
    <message id="All days">
        <source>All days</source>
        <translation>كل الأيام</translation>
    </message>
    <message id="Search apps...">
        <source>Search apps...</source>
        <translation>ابحث في التطبيقات...</translation>
    </message>
    <message id="%@ selected">
        <source>%@ selected</source>
        <translation>تم اختيار %@</translation>
    </message>
    <message id="No app selected">
        <source>No app selected</source>
        <translation>لم يتم اختيار تطبيق</translation>
    </message>
    <message id="No apps available">
        <source>No apps available</source>
        <translation>لا توجد تطبيقات متاحة</translation>
    </message>
    <message id="No apps found">
        <source>No apps found</source>
        <translation>لم يتم العثور على تطبيقات</translation>
    </message>
    <message id="Try a different search term">
        <source>Try a different search term</source>
        <translation>جرّب كلمة بحث أخرى</translation>
    </message>
    <message id="Blocking Mode">
        <source>Blocking Mode</source>
        <translation>وضع الحظر</translation>
    </message>
    <message id="Duration">
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message id="Add Time Limit">
        <source>Add Time Limit</source>
        <translation>إضافة حد زمني</translation>
    </message>
    <message id="Daily limit">
        <source>Daily limit</source>
        <translation>الحد اليومي</translation>
    </message>
    <message id="Edit Time Limit">
        <source>Edit Time Limit</source>
        <translation>تعديل الحد الزمني</translation>
    </message>
    <message id="Current limit: %@/day">
        <source>Current limit: %@/day</source>
        <translation>الحد الحالي: %@/يوم</translation>
    </message>
    <message id="New daily limit">
        <source>New daily limit</source>
        <translation>الحد اليومي الجديد</translation>
    </message>
    <message id="Update Limit">
        <source>Update Limit</source>
        <translation>تحديث الحد</translation>
    </message>
    <message id="Remove Limit">
        <source>Remove Limit</source>
        <translation>إزالة الحد</translation>
    </message>
    <message id="Remove limit for %@?">
        <source>Remove limit for %@?</source>
        <translation>إزالة الحد لـ %@؟</translation>
    </message>
    <message id="%@ will no longer have a daily screen time limit.">
        <source>%@ will no longer have a daily screen time limit.</source>
        <translation>لن يكون لـ %@ حد يومي لوقت الشاشة بعد الآن.</translation>
    </message>
    <message id="15 min">
        <source>15 min</source>
        <translation>15 دقيقة</translation>
    </message>
    <message id="30 min">
        <source>30 min</source>
        <translation>30 دقيقة</translation>
    </message>
    <message id="1 hour">
        <source>1 hour</source>
        <translation>ساعة واحدة</translation>
    </message>
    <message id="2 hours">
        <source>2 hours</source>
        <translation>ساعتان</translation>
    </message>
    <message id="3 hours">
        <source>3 hours</source>
        <translation>3 ساعات</translation>
    </message>
    <message id="4 hours">
        <source>4 hours</source>
        <translation>4 ساعات</translation>
    </message>
    <message id="8 hours">
        <source>8 hours</source>
        <translation>8 ساعات</translation>
    </message>
    <message id="Set 15 min/day limit">
        <source>Set 15 min/day limit</source>
        <translation>تعيين حد 15 دقيقة/يوم</translation>
    </message>
    <message id="Set 30 min/day limit">
        <source>Set 30 min/day limit</source>
        <translation>تعيين حد 30 دقيقة/يوم</translation>
    </message>
    <message id="Set 1 hour/day limit">
        <source>Set 1 hour/day limit</source>
        <translation>تعيين حد ساعة/يوم</translation>
    </message>
    <message id="Set 2 hours/day limit">
        <source>Set 2 hours/day limit</source>
        <translation>تعيين حد ساعتين/يوم</translation>
    </message>
    <message id="Set 3 hours/day limit">
        <source>Set 3 hours/day limit</source>
        <translation>تعيين حد 3 ساعات/يوم</translation>
    </message>
    <message id="Set 4 hours/day limit">
        <source>Set 4 hours/day limit</source>
        <translation>تعيين حد 4 ساعات/يوم</translation>
    </message>
    <message id="Set 6 hours/day limit">
        <source>Set 6 hours/day limit</source>
        <translation>تعيين حد 6 ساعات/يوم</translation>
    </message>
    <message id="Set 8 hours/day limit">
        <source>Set 8 hours/day limit</source>
        <translation>تعيين حد 8 ساعات/يوم</translation>
    </message>
    <message id="Starts %@">
        <source>Starts %@</source>
        <translation>يبدأ %@</translation>
    </message>
    <message id="Session ended">
        <source>Session ended</source>
        <translation>انتهت الجلسة</translation>
    </message>
    <message id="Edit Session">
        <source>Edit Session</source>
        <translation>تعديل الجلسة</translation>
    </message>
    <message id="Stop Session">
        <source>Stop Session</source>
        <translation>إيقاف الجلسة</translation>
    </message>
    <message id="Delete Block">
        <source>Delete Block</source>
        <translation>حذف الحظر</translation>
    </message>
    <message id="Delete Schedule">
        <source>Delete Schedule</source>
        <translation>حذف الجدول</translation>
    </message>
    <message id="This session is in Strict Mode. It can&apos;t be stopped or edited.">
        <source>This session is in Strict Mode. It can&apos;t be stopped or edited.</source>
        <translation>هذه الجلسة في الوضع الصارم. لا يمكن إيقافها أو تعديلها.</translation>
    </message>
    <message id="Can&apos;t be stopped or edited">
        <source>Can&apos;t be stopped or edited</source>
        <translation>لا يمكن إيقافها أو تعديلها</translation>
    </message>
    <message id="The apps or websites in this block will be available again right away.">
        <source>The apps or websites in this block will be available again right away.</source>
        <translation>ستتاح التطبيقات أو المواقع في هذا الحظر مرة أخرى على الفور.</translation>
    </message>
    <message id="Are you sure you want to delete the always block schedule?">
        <source>Are you sure you want to delete the always block schedule?</source>
        <translation>هل أنت متأكد أنك تريد حذف جدول الحظر الدائم؟</translation>
    </message>
    <message id="Are you sure you want to delete this schedule?">
        <source>Are you sure you want to delete this schedule?</source>
        <translation>هل أنت متأكد أنك تريد حذف هذا الجدول؟</translation>
    </message>
    <message id="Type any domain or website name">
        <source>Type any domain or website name</source>
        <translation>اكتب أي نطاق أو اسم موقع</translation>
    </message>
    <message id="Show websites">
        <source>Show websites</source>
        <translation>عرض المواقع</translation>
    </message>
    <message id="Enter a domain, like example.com">
        <source>Enter a domain, like example.com</source>
        <translation>أدخل نطاقًا، مثل example.com</translation>
    </message>
    <message id="category.social">
        <source>category.social</source>
        <translation>وسائل التواصل الاجتماعي</translation>
    </message>
    <message id="category.social.description">
        <source>category.social.description</source>
        <translation>الشبكات الاجتماعية والمجتمعات والدردشة</translation>
    </message>
    <message id="category.meta">
        <source>category.meta</source>
        <translation>ميتا</translation>
    </message>
    <message id="category.meta.description">
        <source>category.meta.description</source>
        <translation>فيسبوك وإنستغرام وواتساب وغيرها</translation>
    </message>
    <message id="category.messaging">
        <source>category.messaging</source>
        <translation>المراسلة</translation>
    </message>
    <message id="category.messaging.description">
        <source>category.messaging.description</source>
        <translation>تطبيقات الدردشة ومكالمات الفيديو</translation>
    </message>
    <message id="category.search_engines">
        <source>category.search_engines</source>
        <translation>محركات البحث</translation>
    </message>
    <message id="category.search_engines.description">
        <source>category.search_engines.description</source>
        <translation>البحث على الويب ومحركات الإجابة</translation>
    </message>
    <message id="category.news">
        <source>category.news</source>
        <translation>الأخبار</translation>
    </message>
    <message id="category.news.description">
        <source>category.news.description</source>
        <translation>المواقع والبوابات الإخبارية</translation>
    </message>
    <message id="category.politics">
        <source>category.politics</source>
        <translation>السياسة</translation>
    </message>
    <message id="category.politics.description">
        <source>category.politics.description</source>
        <translation>الأخبار السياسية واستطلاعات الرأي والمقالات</translation>
    </message>
    <message id="category.shopping">
        <source>category.shopping</source>
        <translation>التسوق</translation>
    </message>
    <message id="category.shopping.description">
        <source>category.shopping.description</source>
        <translation>المتاجر والأسواق الإلكترونية</translation>
    </message>
    <message id="category.tv_video">
        <source>category.tv_video</source>
        <translation>التلفزيون والفيديو</translation>
    </message>
    <message id="category.tv_video.description">
        <source>category.tv_video.description</source>
        <translation>البث ومشاركة الفيديو</translation>
    </message>
    <message id="category.sports">
        <source>category.sports</source>
        <translation>الرياضة</translation>
    </message>
    <message id="category.sports.description">
        <source>category.sports.description</source>
        <translation>الأخبار الرياضية والدوريات والنتائج المباشرة</translation>
    </message>
    <message id="category.blogs">
        <source>category.blogs</source>
        <translation>المدونات</translation>
    </message>
    <message id="category.blogs.description">
        <source>category.blogs.description</source>
        <translation>منصات التدوين والمدونات التقنية</translation>
    </message>
    <message id="category.food_delivery">
        <source>category.food_delivery</source>
        <translation>توصيل الطعام</translation>
    </message>
    <message id="category.food_delivery.description">
        <source>category.food_delivery.description</source>
        <translation>توصيل الطعام والبقالة</translation>
    </message>
    <message id="category.games">
        <source>category.games</source>
        <translation>الألعاب</translation>
    </message>
    <message id="category.games.description">
        <source>category.games.description</source>
        <translation>متاجر الألعاب وأخبارها وألعاب المتصفح</translation>
    </message>
    <message id="category.time_wasters">
        <source>category.time_wasters</source>
        <translation>مضيعات الوقت</translation>
    </message>
    <message id="category.time_wasters.description">
        <source>category.time_wasters.description</source>
        <translation>الميمات والمعلومات العامة والمراجعات والإعلانات</translation>
    </message>
    <message id="category.dating">
        <source>category.dating</source>
        <translation>المواعدة</translation>
    </message>
    <message id="category.dating.description">
        <source>category.dating.description</source>
        <translation>مواقع المواعدة والتعارف</translation>
    </message>
    <message id="category.gambling">
        <source>category.gambling</source>
        <translation>المقامرة</translation>
    </message>
    <message id="category.gambling.description">
        <source>category.gambling.description</source>
        <translation>المراهنات والكازينوهات والبوكر</translation>
    </message>
    <message id="category.adult">
        <source>category.adult</source>
        <translation>محتوى للبالغين</translation>
    </message>
    <message id="category.adult.description">
        <source>category.adult.description</source>
        <translation>محتوى للبالغين</translation>
    </message>
    <message id="example.com">
        <source>example.com</source>
        <translation>example.com</translation>
    </message>
    <message id="(%@ limit)">
        <source>(%@ limit)</source>
        <translation>(حد %@)</translation>
    </message>
    <message id="Blocked">
        <source>Blocked</source>
        <translation>محظور</translation>
    </message>
    <message id="Monitoring">
        <source>Monitoring</source>
        <translation>قيد المراقبة</translation>
    </message>
    <message id=" · %@">
        <source> · %@</source>
        <translation> · %@</translation>
    </message>
    <message id="Can&apos;t be edited or deleted">
        <source>Can't be edited or deleted</source>
        <translation>لا يمكن تعديله أو حذفه</translation>
    </message>
    <message id="Accessibility Access Required">
        <source>Accessibility Access Required</source>
        <translation>يلزم إذن تسهيلات الاستخدام</translation>
    </message>
    <message id="Accessibility access has not been granted. Analytics features won&apos;t work without this permission">
        <source>Accessibility access has not been granted. Analytics features won't work without this permission</source>
        <translation>لم يُمنح إذن تسهيلات الاستخدام. لن تعمل ميزات التحليلات بدون هذا الإذن</translation>
    </message>
    <message id="Checking permissions...">
        <source>Checking permissions...</source>
        <translation>جارٍ التحقق من الأذونات...</translation>
    </message>
    <message id="Month">
        <source>Month</source>
        <translation>شهر</translation>
    </message>
    <message id="Week">
        <source>Week</source>
        <translation>أسبوع</translation>
    </message>
    <message id="Day">
        <source>Day</source>
        <translation>يوم</translation>
    </message>
    <message id="Accessibility access has not been granted. App and website blocking features won&apos;t work without this permission">
        <source>Accessibility access has not been granted. App and website blocking features won't work without this permission</source>
        <translation>لم يُمنح إذن تسهيلات الاستخدام. لن تعمل ميزات حظر التطبيقات والمواقع دون هذا الإذن</translation>
    </message>
    <message id="Delete Time Limit">
        <source>Delete Time Limit</source>
        <translation>حذف الحد الزمني</translation>
    </message>
    <message id="Are you sure you want to delete this time limit?">
        <source>Are you sure you want to delete this time limit?</source>
        <translation>هل أنت متأكد من حذف هذا الحد الزمني؟</translation>
    </message>
    <message id="Limit Locked">
        <source>Limit Locked</source>
        <translation>الحد مقفل</translation>
    </message>
    <message id="This limit is in Strict Mode and can&apos;t be edited or deleted.">
        <source>This limit is in Strict Mode and can't be edited or deleted.</source>
        <translation>هذا الحد في الوضع الصارم ولا يمكن تعديله أو حذفه.</translation>
    </message>
    <message id="Name this limit">
        <source>Name this limit</source>
        <translation>سمِّ هذا الحد</translation>
    </message>
    <message id="What to limit">
        <source>What to limit</source>
        <translation>ما الذي تريد تحديده</translation>
    </message>
    <message id="Daily allowance">
        <source>Daily allowance</source>
        <translation>المدة المسموحة يوميًا</translation>
    </message>
    <message id="a day · resets at midnight">
        <source>a day · resets at midnight</source>
        <translation>يوميًا · يُعاد ضبطه عند منتصف الليل</translation>
    </message>
    <message id="When time runs out">
        <source>When time runs out</source>
        <translation>عند انتهاء الوقت</translation>
    </message>
    <message id="Blocked for">
        <source>Blocked for</source>
        <translation>محظور لمدة</translation>
    </message>
    <message id="Less time">
        <source>Less time</source>
        <translation>وقت أقل</translation>
    </message>
    <message id="More time">
        <source>More time</source>
        <translation>وقت أكثر</translation>
    </message>
    <message id="This limit can&apos;t be edited or deleted once saved">
        <source>This limit can't be edited or deleted once saved</source>
        <translation>لا يمكن تعديل هذا الحد أو حذفه بعد حفظه</translation>
    </message>
    <message id="Daily Limit">
        <source>Daily Limit</source>
        <translation>حد يومي</translation>
    </message>
    <message id="%lld active">
        <source>%lld active</source>
        <translation>%lld نشطة</translation>
    </message>
    <message id="Only these websites open">
        <source>Only these websites open</source>
        <translation>هذه المواقع فقط مفتوحة</translation>
    </message>
    <message id="until %@">
        <source>until %@</source>
        <translation>حتى %@</translation>
    </message>
    <message id="Always Blocked">
        <source>Always Blocked</source>
        <translation>محظور دائمًا</translation>
    </message>
    <message id="Tomorrow">
        <source>Tomorrow</source>
        <translation>غدًا</translation>
    </message>
    <message id="Block specific websites">
        <source>Block specific websites</source>
        <translation>حظر مواقع محددة</translation>
    </message>
    <message id="Only the sites you choose are blocked. Everything else works as usual.">
        <source>Only the sites you choose are blocked. Everything else works as usual.</source>
        <translation>تُحظر المواقع التي تختارها فقط. ويعمل كل ما عداها كالمعتاد.</translation>
    </message>
    <message id="Allow only specific websites">
        <source>Allow only specific websites</source>
        <translation>السماح بمواقع محددة فقط</translation>
    </message>
    <message id="Only the sites you choose will open. Every other site is blocked.">
        <source>Only the sites you choose will open. Every other site is blocked.</source>
        <translation>لن تُفتح إلا المواقع التي تختارها. وتُحظر كل المواقع الأخرى.</translation>
    </message>
    <message id="Only whole sites can be blocked">
        <source>Only whole sites can be blocked</source>
        <translation>يمكن حظر المواقع كاملة فقط</translation>
    </message>
    <message id="Or block a whole category">
        <source>Or block a whole category</source>
        <translation>أو احظر فئة كاملة</translation>
    </message>
    <message id="Nothing blocked yet">
        <source>Nothing blocked yet</source>
        <translation>لم يُحظر شيء بعد</translation>
    </message>
    <message id="Add a website above or pick a category.">
        <source>Add a website above or pick a category.</source>
        <translation>أضف موقعًا في الأعلى أو اختر فئة.</translation>
    </message>
    <message id="Nothing allowed yet">
        <source>Nothing allowed yet</source>
        <translation>لم يُسمح بشيء بعد</translation>
    </message>
    <message id="Add the websites you need. Everything else will be blocked.">
        <source>Add the websites you need. Everything else will be blocked.</source>
        <translation>أضف المواقع التي تحتاجها. وسيُحظر كل ما عداها.</translation>
    </message>
    <message id="%lld websites blocked">
        <source>%lld websites blocked</source>
        <translation>%lld مواقع محظورة</translation>
    </message>
    <message id="Everything else opens normally.">
        <source>Everything else opens normally.</source>
        <translation>ويُفتح كل ما عداها بشكل طبيعي.</translation>
    </message>
    <message id="Every website is blocked">
        <source>Every website is blocked</source>
        <translation>كل المواقع محظورة</translation>
    </message>
    <message id="Add at least one website you need.">
        <source>Add at least one website you need.</source>
        <translation>أضف موقعًا واحدًا على الأقل تحتاجه.</translation>
    </message>
    <message id="Everything else is blocked.">
        <source>Everything else is blocked.</source>
        <translation>وكل ما عداها محظور.</translation>
    </message>
    <message id="%lld of %lld websites">
        <source>%lld of %lld websites</source>
        <translation>%lld من %lld مواقع</translation>
    </message>
    <message id="Tap to collapse">
        <source>Tap to collapse</source>
        <translation>اضغط للطي</translation>
    </message>
    <message id="Tap to expand">
        <source>Tap to expand</source>
        <translation>اضغط للتوسيع</translation>
    </message>
    <message id="Uncheck any site you still need.">
        <source>Uncheck any site you still need.</source>
        <translation>ألغِ تحديد أي موقع ما زلت تحتاجه.</translation>
    </message>
    <message id="Clear all">
        <source>Clear all</source>
        <translation>مسح الكل</translation>
    </message>
    <message id="Block all %lld">
        <source>Block all %lld</source>
        <translation>حظر الكل (%lld)</translation>
    </message>
    <message id="No Websites Selected">
        <source>No Websites Selected</source>
        <translation>لم تُحدَّد أي مواقع</translation>
    </message>
    <message id="App Blocking">
        <source>App Blocking</source>
        <translation>حظر التطبيقات</translation>
    </message>
    <message id="Website Blocking">
        <source>Website Blocking</source>
        <translation>حظر المواقع</translation>
    </message>
    <message id="Block apps on this computer">
        <source>Block apps on this computer</source>
        <translation>احظر التطبيقات على هذا الحاسوب</translation>
    </message>
    <message id="Block sites in your browsers">
        <source>Block sites in your browsers</source>
        <translation>احظر المواقع في متصفحاتك</translation>
    </message>
    <message id="Daily time budgets for apps and sites">
        <source>Daily time budgets for apps and sites</source>
        <translation>ميزانيات وقت يومية للتطبيقات والمواقع</translation>
    </message>
    <message id="%lld blocks">
        <source>%lld blocks</source>
        <translation>%lld عمليات حظر</translation>
    </message>
    <message id="%lld limits">
        <source>%lld limits</source>
        <translation>%lld حدود</translation>
    </message>
    <message id="Active now">
        <source>Active now</source>
        <translation>نشط الآن</translation>
    </message>
    <message id="Nothing is blocked right now">
        <source>Nothing is blocked right now</source>
        <translation>لا شيء محظور الآن</translation>
    </message>
    <message id="Not enforced">
        <source>Not enforced</source>
        <translation>غير مطبّق</translation>
    </message>
    <message id="Switched on, but not enforced: no account is signed in.">
        <source>Switched on, but not enforced: no account is signed in.</source>
        <translation>مُفعّل، لكنه غير مطبّق: لم يُسجَّل الدخول إلى أي حساب.</translation>
    </message>
    <message id="Sign In">
        <source>Sign In</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message id="Nothing is enforced because no account is signed in on this device.">
        <source>Nothing is enforced because no account is signed in on this device.</source>
        <translation>لا يُطبَّق شيء لأنه لم يُسجَّل الدخول إلى أي حساب على هذا الجهاز.</translation>
    </message>
    <message id="Next: %1$@, %2$@">
        <source>Next: %1$@, %2$@</source>
        <translation>التالي: %1$@، %2$@</translation>
    </message>
    <message id="Upcoming schedules">
        <source>Upcoming schedules</source>
        <translation>الجداول القادمة</translation>
    </message>
    <message id="Quickly block distracting apps and websites">
        <source>Quickly block distracting apps and websites</source>
        <translation>احظر بسرعة التطبيقات والمواقع المشتتة</translation>
    </message>
    <message id="Active">
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message id="%lld">
        <source>%lld</source>
        <translation>%lld</translation>
    </message>
    <message id="%lld app">
        <source>%lld app</source>
        <translation>%lld تطبيق</translation>
    </message>
    <message id="%lld site">
        <source>%lld site</source>
        <translation>%lld موقع</translation>
    </message>
    <message id="PROTECTED">
        <source>PROTECTED</source>
        <translation>محمي</translation>
    </message>
    <message id="Filter harmful domains across every app before they ever load">
        <source>Filter harmful domains across every app before they ever load</source>
        <translation>احجب النطاقات الضارة في كل التطبيقات قبل أن تُحمَّل</translation>
    </message>
    <message id="Safe Internet is active across every app on this device">
        <source>Safe Internet is active across every app on this device</source>
        <translation>الإنترنت الآمن يعمل في كل التطبيقات على هذا الجهاز</translation>
    </message>
    <message id="Paused until Vesk DNS is reachable again. It resumes automatically.">
        <source>Paused until Vesk DNS is reachable again. It resumes automatically.</source>
        <translation>متوقف مؤقتًا حتى يصبح Vesk DNS متاحًا من جديد. سيستأنف تلقائيًا.</translation>
    </message>
    <message id="Vesk DNS is unreachable on this network, so the internet is blocked until it answers.">
        <source>Vesk DNS is unreachable on this network, so the internet is blocked until it answers.</source>
        <translation>تعذّر الوصول إلى Vesk DNS على هذه الشبكة، لذا يبقى الإنترنت محجوبًا حتى يستجيب.</translation>
    </message>
    <message id="Secure Now">
        <source>Secure Now</source>
        <translation>احمِ الآن</translation>
    </message>
    <message id="Change">
        <source>Change</source>
        <translation>تغيير</translation>
    </message>
    <message id="How To Activate">
        <source>How To Activate</source>
        <translation>طريقة التفعيل</translation>
    </message>
    <message id="How To Deactivate">
        <source>How To Deactivate</source>
        <translation>طريقة الإيقاف</translation>
    </message>
    <message id="On this computer, %1 turns its filter on for you">
        <source>On this computer, %1 turns its filter on for you</source>
        <translation>على هذا الحاسوب، يشغّل %1 عامل التصفية الخاص به نيابةً عنك</translation>
    </message>
    <message id="On this computer, %1 turns its filter off for you">
        <source>On this computer, %1 turns its filter off for you</source>
        <translation>على هذا الحاسوب، يوقف %1 عامل التصفية الخاص به نيابةً عنك</translation>
    </message>
    <message id="Press the button below">
        <source>Press the button below</source>
        <translation>اضغط الزر أدناه</translation>
    </message>
    <message id="Wait while &quot;%1&quot; switches its filter">
        <source>Wait while "%1" switches its filter</source>
        <translation>انتظر ريثما يبدّل "%1" عامل التصفية الخاص به</translation>
    </message>
    <message id="The filter reads &quot;Enabled&quot;">
        <source>The filter reads "Enabled"</source>
        <translation>تظهر حالة عامل التصفية "مفعّل"</translation>
    </message>
    <message id="The filter reads &quot;Disabled&quot;">
        <source>The filter reads "Disabled"</source>
        <translation>تظهر حالة عامل التصفية "معطّل"</translation>
    </message>
    <message id="Reels &amp; Shorts">
        <source>Reels &amp; Shorts</source>
        <translation>الريلز والشورتس</translation>
    </message>
    <message id="Stop the infinite scroll before it starts">
        <source>Stop the infinite scroll before it starts</source>
        <translation>أوقف التمرير اللانهائي قبل أن يبدأ</translation>
    </message>
    <message id="Telegram &amp; WhatsApp">
        <source>Telegram &amp; WhatsApp</source>
        <translation>تيليجرام وواتساب</translation>
    </message>
    <message id="Block global search and Status updates">
        <source>Block global search and Status updates</source>
        <translation>احظر البحث العام وتحديثات الحالة</translation>
    </message>
    <message id="Risky Words">
        <source>Risky Words</source>
        <translation>الكلمات الخطرة</translation>
    </message>
    <message id="Shield explicit terms wherever they appear — and add your own">
        <source>Shield explicit terms wherever they appear — and add your own</source>
        <translation>احجب الألفاظ الصريحة أينما ظهرت — وأضف كلماتك</translation>
    </message>
    <message id="VPN &amp; Tor Block">
        <source>VPN &amp; Tor Block</source>
        <translation>حظر VPN وTor</translation>
    </message>
    <message id="Stop apps that tunnel around your filter">
        <source>Stop apps that tunnel around your filter</source>
        <translation>أوقف التطبيقات التي تلتف على الفلتر</translation>
    </message>
    <message id="Block YouTube Shorts">
        <source>Block YouTube Shorts</source>
        <translation>حظر شورتس يوتيوب</translation>
    </message>
    <message id="Sends /shorts links back to YouTube's home page in your browser.">
        <source>Sends /shorts links back to YouTube's home page in your browser.</source>
        <translation>يعيد روابط ‎/shorts إلى الصفحة الرئيسية ليوتيوب في متصفحك.</translation>
    </message>
    <message id="Block Instagram Reels">
        <source>Block Instagram Reels</source>
        <translation>حظر ريلز إنستغرام</translation>
    </message>
    <message id="Sends /reels links back to Instagram's home page.">
        <source>Sends /reels links back to Instagram's home page.</source>
        <translation>يعيد روابط ‎/reels إلى الصفحة الرئيسية لإنستغرام.</translation>
    </message>
    <message id="Block Facebook Reels">
        <source>Block Facebook Reels</source>
        <translation>حظر ريلز فيسبوك</translation>
    </message>
    <message id="Sends /reel links back to Facebook's home page.">
        <source>Sends /reel links back to Facebook's home page.</source>
        <translation>يعيد روابط ‎/reel إلى الصفحة الرئيسية لفيسبوك.</translation>
    </message>
    <message id="Block Telegram search">
        <source>Block Telegram search</source>
        <translation>حظر البحث في تيليجرام</translation>
    </message>
    <message id="Closes global search in Telegram and on Telegram Web.">
        <source>Closes global search in Telegram and on Telegram Web.</source>
        <translation>يغلق البحث العام في تيليجرام وفي تيليجرام ويب.</translation>
    </message>
    <message id="Block WhatsApp Status">
        <source>Block WhatsApp Status</source>
        <translation>حظر حالة واتساب</translation>
    </message>
    <message id="Sends you back to Chats when you open Updates, in the app and on WhatsApp Web.">
        <source>Sends you back to Chats when you open Updates, in the app and on WhatsApp Web.</source>
        <translation>يعيدك إلى الدردشات عند فتح التحديثات، في التطبيق وفي واتساب ويب.</translation>
    </message>
    <message id="Block risky words">
        <source>Block risky words</source>
        <translation>حظر الكلمات الخطرة</translation>
    </message>
    <message id="Shields the page or window the moment an explicit term is rendered.">
        <source>Shields the page or window the moment an explicit term is rendered.</source>
        <translation>يحجب الصفحة أو النافذة لحظة ظهور لفظ صريح.</translation>
    </message>
    <message id="Block VPN &amp; Tor">
        <source>Block VPN &amp; Tor</source>
        <translation>حظر VPN وTor</translation>
    </message>
    <message id="Closes VPN and Tor apps, disconnects their tunnels and blocks their sites.">
        <source>Closes VPN and Tor apps, disconnects their tunnels and blocks their sites.</source>
        <translation>يغلق تطبيقات VPN وTor ويقطع أنفاقها ويحظر مواقعها.</translation>
    </message>
    <message id="%lld words">
        <source>%lld words</source>
        <translation>%lld كلمة</translation>
    </message>
    <message id="Standard">
        <source>Standard</source>
        <translation>قياسي</translation>
    </message>
    <message id="Strict">
        <source>Strict</source>
        <translation>صارم</translation>
    </message>
    <message id="Recommended">
        <source>Recommended</source>
        <translation>موصى به</translation>
    </message>
    <message id="Explicit terms, porn sites and the worst abuse.">
        <source>Explicit terms, porn sites and the worst abuse.</source>
        <translation>الألفاظ الصريحة والمواقع الإباحية وأسوأ الإساءات.</translation>
    </message>
    <message id="Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages.">
        <source>Everything in Standard, plus profanity and words that also have an innocent meaning. May shield some harmless pages.</source>
        <translation>كل ما في القياسي، إضافة إلى الشتائم والكلمات التي لها معنى بريء أيضًا. قد يحجب بعض الصفحات غير الضارة.</translation>
    </message>
    <message id="SCREEN TIME">
        <source>SCREEN TIME</source>
        <translation>مدة استخدام الشاشة</translation>
    </message>
    <message id="DAILY AVERAGE">
        <source>DAILY AVERAGE</source>
        <translation>المتوسط اليومي</translation>
    </message>
    <message id="PICKUPS">
        <source>PICKUPS</source>
        <translation>مرات الفتح</translation>
    </message>
    <message id="Screen Time per Hour">
        <source>Screen Time per Hour</source>
        <translation>مدة استخدام الشاشة لكل ساعة</translation>
    </message>
    <message id="Screen Time per Day">
        <source>Screen Time per Day</source>
        <translation>مدة استخدام الشاشة لكل يوم</translation>
    </message>
    <message id="Pickups per Hour">
        <source>Pickups per Hour</source>
        <translation>مرات الفتح لكل ساعة</translation>
    </message>
    <message id="Pickups per Day">
        <source>Pickups per Day</source>
        <translation>مرات الفتح لكل يوم</translation>
    </message>
    <message id="Most Screen Time">
        <source>Most Screen Time</source>
        <translation>الأكثر استخدامًا</translation>
    </message>
    <message id="Show More">
        <source>Show More</source>
        <translation>عرض المزيد</translation>
    </message>
    <message id="%lld pickups">
        <source>%lld pickups</source>
        <translation>%lld مرة فتح</translation>
    </message>
    <message id="12 AM">
        <source>12 AM</source>
        <translation>12 ص</translation>
    </message>
    <message id="6 AM">
        <source>6 AM</source>
        <translation>6 ص</translation>
    </message>
    <message id="12 PM">
        <source>12 PM</source>
        <translation>12 م</translation>
    </message>
    <message id="6 PM">
        <source>6 PM</source>
        <translation>6 م</translation>
    </message>
    <message id="Allowed apps">
        <source>Allowed apps</source>
        <translation>التطبيقات المسموح بها</translation>
    </message>
    <message id="Add app">
        <source>Add app</source>
        <translation>إضافة تطبيق</translation>
    </message>
    <message id="Apps you allow stay open while the block is on, such as a VPN you use for work.">
        <source>Apps you allow stay open while the block is on, such as a VPN you use for work.</source>
        <translation>تبقى التطبيقات التي تسمح بها مفتوحة أثناء الحظر، مثل شبكة VPN تستخدمها للعمل.</translation>
    </message>
    <message id="Add a word">
        <source>Add a word</source>
        <translation>أضف كلمة</translation>
    </message>
    <message id="Your words are checked alongside the built-in list.">
        <source>Your words are checked alongside the built-in list.</source>
        <translation>تُفحص كلماتك إلى جانب القائمة المدمجة.</translation>
    </message>
    <message id="Ask a parent to unlock this computer first.">
        <source>Ask a parent to unlock this computer first.</source>
        <translation>اطلب من أحد الوالدين فتح قفل هذا الحاسوب أولًا.</translation>
    </message>
    <message id="Please provide notification permission for critical update to Vesk Redav service">
        <source>Please provide notification permission for critical update to Vesk Redav service</source>
        <translation>يرجى منح إذن الإشعارات لتصلك التحديثات المهمة لخدمة Vesk Redav</translation>
    </message>
    <message id="Allow">
        <source>Allow</source>
        <translation>السماح</translation>
    </message>
    <message id="Share Vesk Redav">
        <source>Share Vesk Redav</source>
        <translation>شارك Vesk Redav</translation>
    </message>
    <message id="Help someone you care about guard their screen too.">
        <source>Help someone you care about guard their screen too.</source>
        <translation>ساعد شخصًا يهمك على حماية شاشته أيضًا.</translation>
    </message>
    <message id="I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:">
        <source>I'm using Vesk Redav to keep my screen clean and my focus where it belongs. Give it a try:</source>
        <translation>أستخدم Vesk Redav لأحافظ على شاشتي نظيفة وتركيزي حيث ينبغي. جرّبه:</translation>
    </message>
    <message id="Copy Link">
        <source>Copy Link</source>
        <translation>نسخ الرابط</translation>
    </message>
    <message id="More">
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message id="Copied">
        <source>Copied</source>
        <translation>تم النسخ</translation>
    </message>
    <message id="Message copied — paste it into your Instagram post.">
        <source>Message copied — paste it into your Instagram post.</source>
        <translation>تم نسخ الرسالة — الصقها في منشورك على Instagram.</translation>
    </message>
    <message id="Premium Support">
        <source>Premium Support</source>
        <translation>الدعم المميز</translation>
    </message>
    <message id="Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.">
        <source>Chat with our support team directly on WhatsApp. Typical reply within 30 minutes.</source>
        <translation>تحدث مع فريق الدعم مباشرة على WhatsApp. نرد عادةً خلال 30 دقيقة.</translation>
    </message>
    <message id="Open WhatsApp">
        <source>Open WhatsApp</source>
        <translation>افتح WhatsApp</translation>
    </message>
    <message id="Protection">
        <source>Protection</source>
        <translation>الحماية</translation>
    </message>
    <message id="Share">
        <source>Share</source>
        <translation>مشاركة</translation>
    </message>
    <message id="Ask your organisation to allow this site">
        <source>Ask your organisation to allow this site</source>
        <translation>اطلب من مؤسستك السماح بهذا الموقع</translation>
    </message>
    <message id="What is sent">
        <source>What is sent</source>
        <translation>ما الذي يُرسَل</translation>
    </message>
    <message id="Site: %1">
        <source>Site: %1</source>
        <translation>الموقع: %1</translation>
    </message>
    <message id="Your message: %1">
        <source>Your message: %1</source>
        <translation>رسالتك: %1</translation>
    </message>
    <message id="(none)">
        <source>(none)</source>
        <translation>(لا شيء)</translation>
    </message>
    <message id="Your organisation also sees this computer's name and the time.">
        <source>Your organisation also sees this computer's name and the time.</source>
        <translation>ترى مؤسستك أيضًا اسم هذا الحاسوب والوقت.</translation>
    </message>
    <message id="Why do you need this site? (optional)">
        <source>Why do you need this site? (optional)</source>
        <translation>لماذا تحتاج إلى هذا الموقع؟ (اختياري)</translation>
    </message>
    <message id="Send request">
        <source>Send request</source>
        <translation>إرسال الطلب</translation>
    </message>
    <message id="Sending…">
        <source>Sending…</source>
        <translation>جارٍ الإرسال…</translation>
    </message>
    <message id="Your organisation has turned off site requests.">
        <source>Your organisation has turned off site requests.</source>
        <translation>أوقفت مؤسستك طلبات المواقع.</translation>
    </message>
    <message id="You have sent as many requests as you can today. Try again tomorrow.">
        <source>You have sent as many requests as you can today. Try again tomorrow.</source>
        <translation>أرسلت أقصى عدد من الطلبات المسموح به اليوم. حاول مرة أخرى غدًا.</translation>
    </message>
    <message id="Too many requests are still waiting for an answer. Try again later.">
        <source>Too many requests are still waiting for an answer. Try again later.</source>
        <translation>هناك طلبات كثيرة ما زالت تنتظر ردًا. حاول مرة أخرى لاحقًا.</translation>
    </message>
    <message id="This site is not blocked any more. Try again.">
        <source>This site is not blocked any more. Try again.</source>
        <translation>لم يعد هذا الموقع محظورًا. حاول مرة أخرى.</translation>
    </message>
    <message id="No internet connection. Try again.">
        <source>No internet connection. Try again.</source>
        <translation>لا يوجد اتصال بالإنترنت. حاول مرة أخرى.</translation>
    </message>
    <message id="The request could not be sent. Try again.">
        <source>The request could not be sent. Try again.</source>
        <translation>تعذّر إرسال الطلب. حاول مرة أخرى.</translation>
    </message>
    <message id="Settings updated">
        <source>Settings updated</source>
        <translation>تم تحديث الإعدادات</translation>
    </message>
    <message id="Changed on another device. Showing the latest.">
        <source>Changed on another device. Showing the latest.</source>
        <translation>تم التغيير على جهاز آخر. يُعرض الأحدث.</translation>
    </message>
    <message id="Website blocking is off on the parent's phone.">
        <source>Website blocking is off on the parent's phone.</source>
        <translation>حظر المواقع متوقف على هاتف أحد الوالدين.</translation>
    </message>
    <message id="Your change wasn't sent. The parent's settings are shown.">
        <source>Your change wasn't sent. The parent's settings are shown.</source>
        <translation>لم يُرسَل تغييرك. تُعرض إعدادات أحد الوالدين.</translation>
    </message>
    <message id="Use 6 to 10 digits.">
        <source>Use 6 to 10 digits.</source>
        <translation>استخدم من 6 إلى 10 أرقام.</translation>
    </message>
    <message id="Don't use the same digit over and over.">
        <source>Don't use the same digit over and over.</source>
        <translation>لا تكرّر الرقم نفسه مرة بعد مرة.</translation>
    </message>
    <message id="Don't use digits in a row, like 123456.">
        <source>Don't use digits in a row, like 123456.</source>
        <translation>لا تستخدم أرقامًا متتالية، مثل 123456.</translation>
    </message>
    <message id="Something was missing. Check the code and try again.">
        <source>Something was missing. Check the code and try again.</source>
        <translation>ينقص شيء ما. تحقّق من الرمز وحاول مرة أخرى.</translation>
    </message>
    <message id="That code isn't valid. Check it with your administrator.">
        <source>That code isn't valid. Check it with your administrator.</source>
        <translation>هذا الرمز غير صالح. تحقّق منه مع المسؤول.</translation>
    </message>
    <message id="Too many attempts on this code. Wait 15 minutes, then try again.">
        <source>Too many attempts on this code. Wait 15 minutes, then try again.</source>
        <translation>محاولات كثيرة جدًا على هذا الرمز. انتظر 15 دقيقة، ثم حاول مرة أخرى.</translation>
    </message>
    <message id="Too many attempts. Wait a minute, then try again.">
        <source>Too many attempts. Wait a minute, then try again.</source>
        <translation>محاولات كثيرة جدًا. انتظر دقيقة، ثم حاول مرة أخرى.</translation>
    </message>
    <message id="This organisation is suspended. Ask your administrator.">
        <source>This organisation is suspended. Ask your administrator.</source>
        <translation>هذه المؤسسة موقوفة. اسأل المسؤول.</translation>
    </message>
    <message id="That person isn't part of this organisation.">
        <source>That person isn't part of this organisation.</source>
        <translation>هذا الشخص ليس من هذه المؤسسة.</translation>
    </message>
    <message id="This organisation has no free places. Ask your administrator to free one — this code will still work.">
        <source>This organisation has no free places. Ask your administrator to free one — this code will still work.</source>
        <translation>لا توجد أماكن شاغرة في هذه المؤسسة. اطلب من المسؤول إفراغ مكان — سيبقى هذا الرمز صالحًا.</translation>
    </message>
    <message id="This code has already been used. Ask for a new one.">
        <source>This code has already been used. Ask for a new one.</source>
        <translation>استُخدم هذا الرمز من قبل. اطلب رمزًا جديدًا.</translation>
    </message>
    <message id="No connection. Check your internet and try again.">
        <source>No connection. Check your internet and try again.</source>
        <translation>لا يوجد اتصال. تحقّق من الإنترنت وحاول مرة أخرى.</translation>
    </message>
    <message id="Something went wrong. Try again.">
        <source>Something went wrong. Try again.</source>
        <translation>حدث خطأ ما. حاول مرة أخرى.</translation>
    </message>
    <message id="This computer needs to be paired again.">
        <source>This computer needs to be paired again.</source>
        <translation>يجب إقران هذا الحاسوب من جديد.</translation>
    </message>
    <message id="Wrong lock PIN.">
        <source>Wrong lock PIN.</source>
        <translation>رمز القفل غير صحيح.</translation>
    </message>
    <message id="Too many tries. Wait a while, then try again.">
        <source>Too many tries. Wait a while, then try again.</source>
        <translation>محاولات كثيرة جدًا. انتظر قليلًا، ثم حاول مرة أخرى.</translation>
    </message>
    <message id="Lock PIN">
        <source>Lock PIN</source>
        <translation>رمز القفل</translation>
    </message>
    <message id="Unlocking lets you change this computer's settings for %n minutes." numerus="yes">
        <source>Unlocking lets you change this computer's settings for %n minutes.</source>
        <translation>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لأقل من دقيقة.</numerusform>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة دقيقة واحدة.</numerusform>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة دقيقتين.</numerusform>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة %n دقائق.</numerusform>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة %n دقيقة.</numerusform>
            <numerusform>يتيح لك فتح القفل تغيير إعدادات هذا الحاسوب لمدة %n دقيقة.</numerusform>
        </translation>
    </message>
    <message id="REFER &amp; EARN">
        <source>REFER &amp; EARN</source>
        <translation>ادعُ واربح</translation>
    </message>
    <message id="Join the Referral Program">
        <source>Join the Referral Program</source>
        <translation>انضم إلى برنامج الإحالة</translation>
    </message>
    <message id="Earn rewards every time someone buys premium with your link">
        <source>Earn rewards every time someone buys premium with your link</source>
        <translation>اربح مكافآت في كل مرة يشتري فيها أحدهم النسخة المميزة عبر رابطك</translation>
    </message>
    <message id="Join now">
        <source>Join now</source>
        <translation>انضم الآن</translation>
    </message>
    <message id="View Details">
        <source>View Details</source>
        <translation>عرض التفاصيل</translation>
    </message>
    <message id="Referral Code">
        <source>Referral Code</source>
        <translation>رمز الإحالة</translation>
    </message>
    <message id="Your Referral Code">
        <source>Your Referral Code</source>
        <translation>رمز الإحالة الخاص بك</translation>
    </message>
    <message id="Your Referral Link">
        <source>Your Referral Link</source>
        <translation>رابط الإحالة الخاص بك</translation>
    </message>
    <message id="Share Link">
        <source>Share Link</source>
        <translation>مشاركة الرابط</translation>
    </message>
    <message id="Registrations">
        <source>Registrations</source>
        <translation>التسجيلات</translation>
    </message>
    <message id="Purchases">
        <source>Purchases</source>
        <translation>المشتريات</translation>
    </message>
    <message id="Total Earnings">
        <source>Total Earnings</source>
        <translation>إجمالي الأرباح</translation>
    </message>
    <message id="Available Balance">
        <source>Available Balance</source>
        <translation>الرصيد المتاح</translation>
    </message>
    <message id="View Full Dashboard">
        <source>View Full Dashboard</source>
        <translation>عرض لوحة التحكم كاملة</translation>
    </message>
    <message id="Withdraw Balance">
        <source>Withdraw Balance</source>
        <translation>سحب الرصيد</translation>
    </message>
    <message id="Suspended">
        <source>Suspended</source>
        <translation>موقوف</translation>
    </message>
    <message id="Banned">
        <source>Banned</source>
        <translation>محظور</translation>
    </message>
    <message id="Couldn't load your referral data. Please try again.">
        <source>Couldn't load your referral data. Please try again.</source>
        <translation>تعذّر تحميل بيانات الإحالة. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="Earn rewards on every premium purchase">
        <source>Earn rewards on every premium purchase</source>
        <translation>اربح مكافآت على كل عملية شراء للنسخة المميزة</translation>
    </message>
    <message id="Earn %d%% commission on every premium purchase">
        <source>Earn %d%% commission on every premium purchase</source>
        <translation>اربح عمولة %d%% على كل عملية شراء للنسخة المميزة</translation>
    </message>
    <message id="Join Vesk Redav Premium using my referral link and get safe internet protection for your family!">
        <source>Join Vesk Redav Premium using my referral link and get safe internet protection for your family!</source>
        <translation>انضم إلى Vesk Redav Premium عبر رابط الإحالة الخاص بي واحصل على حماية آمنة للإنترنت لعائلتك!</translation>
    </message>
    <message id="Couldn't reach Vesk ID. Check your internet connection.">
        <source>Couldn't reach Vesk ID. Check your internet connection.</source>
        <translation>تعذّر الوصول إلى Vesk ID. تحقّق من اتصالك بالإنترنت.</translation>
    </message>
    <message id="Your sign-in has expired. Sign in again.">
        <source>Your sign-in has expired. Sign in again.</source>
        <translation>انتهت صلاحية تسجيل دخولك. سجّل الدخول مرة أخرى.</translation>
    </message>
    <message id="Vesk ID couldn't give your referral details right now.">
        <source>Vesk ID couldn't give your referral details right now.</source>
        <translation>تعذّر على Vesk ID تقديم تفاصيل الإحالة الآن.</translation>
    </message>
    <message id="The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.">
        <source>The lock PIN is the parent's key to this computer. It is sent to Vesk Redav over a secure connection to set up the parent's controls, and it is not kept on this computer — keep it from the child.</source>
        <translation>رمز القفل هو مفتاح الوالد لهذا الحاسوب. يُرسَل إلى Vesk Redav عبر اتصال آمن لإعداد أدوات تحكّم الوالد، ولا يُحفَظ على هذا الحاسوب — أبقِه بعيدًا عن الطفل.</translation>
    </message>
    <message id="Child&#x27;s name">
        <source>Child's name</source>
        <translation>اسم الطفل</translation>
    </message>
    <message id="Lock PIN (6–10 digits)">
        <source>Lock PIN (6–10 digits)</source>
        <translation>رمز القفل (من 6 إلى 10 أرقام)</translation>
    </message>
    <message id="Lock PIN again">
        <source>Lock PIN again</source>
        <translation>رمز القفل مرة أخرى</translation>
    </message>
    <message id="Get my code">
        <source>Get my code</source>
        <translation>احصل على رمزي</translation>
    </message>
    <message id="On the parent&#x27;s phone, open this link and enter the code. Choose &quot;Child device&quot;.">
        <source>On the parent's phone, open this link and enter the code. Choose "Child device".</source>
        <translation>على هاتف الوالد، افتح هذا الرابط وأدخل الرمز. اختر "جهاز طفل".</translation>
    </message>
    <message id="Waiting for the parent…">
        <source>Waiting for the parent…</source>
        <translation>في انتظار الوالد…</translation>
    </message>
    <message id="Enter the 6-digit code from whoever manages devices at your school or workplace.">
        <source>Enter the 6-digit code from whoever manages devices at your school or workplace.</source>
        <translation>أدخل الرمز المكوّن من 6 أرقام من المسؤول عن الأجهزة في مدرستك أو مكان عملك.</translation>
    </message>
    <message id="Joining…">
        <source>Joining…</source>
        <translation>جارٍ الانضمام…</translation>
    </message>
    <message id="Checking the code…">
        <source>Checking the code…</source>
        <translation>جارٍ التحقق من الرمز…</translation>
    </message>
    <message id="Join %1?">
        <source>Join %1?</source>
        <translation>الانضمام إلى %1؟</translation>
    </message>
    <message id="This computer will be set up for %1.">
        <source>This computer will be set up for %1.</source>
        <translation>سيُعَدّ هذا الحاسوب لـ %1.</translation>
    </message>
    <message id="Who will use this computer?">
        <source>Who will use this computer?</source>
        <translation>من سيستخدم هذا الحاسوب؟</translation>
    </message>
    <message id="Join">
        <source>Join</source>
        <translation>انضمام</translation>
    </message>
    <message id="Who is this computer for?">
        <source>Who is this computer for?</source>
        <translation>لمن هذا الحاسوب؟</translation>
    </message>
    <message id="This decides who sets the protection on this computer. You can change it later in Settings.">
        <source>This decides who sets the protection on this computer. You can change it later in Settings.</source>
        <translation>يحدّد هذا من يضبط الحماية على هذا الحاسوب. يمكنك تغييره لاحقًا من الإعدادات.</translation>
    </message>
    <message id="This is my own computer">
        <source>This is my own computer</source>
        <translation>هذا الحاسوب خاص بي</translation>
    </message>
    <message id="You set the protection">
        <source>You set the protection</source>
        <translation>أنت من يضبط الحماية</translation>
    </message>
    <message id="Your own computer">
        <source>Your own computer</source>
        <translation>حاسوبك الخاص</translation>
    </message>
    <message id="You hold the keys, and you can watch over other devices">
        <source>You hold the keys, and you can watch over other devices</source>
        <translation>المفاتيح بيدك، ويمكنك رعاية أجهزة أخرى</translation>
    </message>
    <message id="You pick this computer's protection level">
        <source>You pick this computer's protection level</source>
        <translation>أنت تختار مستوى حماية هذا الحاسوب</translation>
    </message>
    <message id="Supervise your family&#x27;s devices from here">
        <source>Supervise your family's devices from here</source>
        <translation>أشرف على أجهزة عائلتك من هنا</translation>
    </message>
    <message id="No one else can change these settings">
        <source>No one else can change these settings</source>
        <translation>لا يمكن لأحد غيرك تغيير هذه الإعدادات</translation>
    </message>
    <message id="Set up for a child">
        <source>Set up for a child</source>
        <translation>إعداد لطفل</translation>
    </message>
    <message id="A parent sets the protection">
        <source>A parent sets the protection</source>
        <translation>أحد الوالدين يضبط الحماية</translation>
    </message>
    <message id="A parent decides the rules from their own device">
        <source>A parent decides the rules from their own device</source>
        <translation>يقرّر الوالد القواعد من جهازه الخاص</translation>
    </message>
    <message id="A parent approves apps and screen time">
        <source>A parent approves apps and screen time</source>
        <translation>يوافق الوالد على التطبيقات ووقت الشاشة</translation>
    </message>
    <message id="Protection stays locked on this computer">
        <source>Protection stays locked on this computer</source>
        <translation>تبقى الحماية مقفلة على هذا الحاسوب</translation>
    </message>
    <message id="Takes about two minutes to finish">
        <source>Takes about two minutes to finish</source>
        <translation>يستغرق الإعداد نحو دقيقتين</translation>
    </message>
    <message id="Join an organisation">
        <source>Join an organisation</source>
        <translation>الانضمام إلى مؤسسة</translation>
    </message>
    <message id="School or work sets the protection">
        <source>School or work sets the protection</source>
        <translation>المدرسة أو العمل يضبط الحماية</translation>
    </message>
    <message id="Your school or workplace applies its own policy">
        <source>Your school or workplace applies its own policy</source>
        <translation>تطبّق مدرستك أو جهة عملك سياستها الخاصة</translation>
    </message>
    <message id="An admin applies the protection policy">
        <source>An admin applies the protection policy</source>
        <translation>يطبّق المسؤول سياسة الحماية</translation>
    </message>
    <message id="You&#x27;ll need a work email or joining code">
        <source>You'll need a work email or joining code</source>
        <translation>ستحتاج إلى بريد العمل أو رمز انضمام</translation>
    </message>
    <message id="Your personal account stays separate">
        <source>Your personal account stays separate</source>
        <translation>يبقى حسابك الشخصي منفصلًا</translation>
    </message>
    <message id="Continuing in your browser…">
        <source>Continuing in your browser…</source>
        <translation>المتابعة في متصفحك…</translation>
    </message>
    <message id="Enter the child&#x27;s name.">
        <source>Enter the child's name.</source>
        <translation>أدخل اسم الطفل.</translation>
    </message>
    <message id="The PINs don&#x27;t match.">
        <source>The PINs don't match.</source>
        <translation>رمزا القفل غير متطابقين.</translation>
    </message>
    <message id="The code expired. Get a new one.">
        <source>The code expired. Get a new one.</source>
        <translation>انتهت صلاحية الرمز. احصل على رمز جديد.</translation>
    </message>
    <message id="Another device was paired for this child at the same time. Get a new code to pair this computer.">
        <source>Another device was paired for this child at the same time. Get a new code to pair this computer.</source>
        <translation>تم إقران جهاز آخر لهذا الطفل في الوقت نفسه. احصل على رمز جديد لإقران هذا الحاسوب.</translation>
    </message>
    <message id="Pairing is temporarily unavailable. Wait a moment, then get a new code.">
        <source>Pairing is temporarily unavailable. Wait a moment, then get a new code.</source>
        <translation>الإقران غير متاح مؤقتًا. انتظر قليلًا ثم احصل على رمز جديد.</translation>
    </message>
    <message id="Pairing didn&#x27;t finish. Get a new code.">
        <source>Pairing didn't finish. Get a new code.</source>
        <translation>لم يكتمل الإقران. احصل على رمز جديد.</translation>
    </message>
    <message id="Couldn&#x27;t get a code. Check the internet connection and try again.">
        <source>Couldn't get a code. Check the internet connection and try again.</source>
        <translation>تعذّر الحصول على رمز. تحقّق من الاتصال بالإنترنت وحاول مرة أخرى.</translation>
    </message>
    <message id="Paired, but this computer couldn't finish signing in. Get a new code.">
        <source>Paired, but this computer couldn't finish signing in. Get a new code.</source>
        <translation>تم الإقران، لكن تعذّر على هذا الحاسوب إكمال تسجيل الدخول. احصل على رمز جديد.</translation>
    </message>
    <message id="Joined, but this computer couldn't finish signing in. Try again.">
        <source>Joined, but this computer couldn't finish signing in. Try again.</source>
        <translation>تم الانضمام، لكن تعذّر على هذا الحاسوب إكمال تسجيل الدخول. حاول مرة أخرى.</translation>
    </message>
    <message id="A parent looks after this computer. To change who it is for, a parent enters the lock PIN; otherwise pair it with a parent again.">
        <source>A parent looks after this computer. To change who it is for, a parent enters the lock PIN; otherwise pair it with a parent again.</source>
        <translation>يرعى أحد الوالدين هذا الحاسوب. لتغيير لمن هو، يُدخل الوالد رمز القفل؛ وإلا فأقرِنه بأحد الوالدين من جديد.</translation>
    </message>
    <message id="Your organisation manages this computer. It can be changed once your organisation releases it; until then you can only join with a new code.">
        <source>Your organisation manages this computer. It can be changed once your organisation releases it; until then you can only join with a new code.</source>
        <translation>تدير مؤسستك هذا الحاسوب. يمكن تغييره بعد أن تحرّره مؤسستك؛ وحتى ذلك الحين يمكنك الانضمام برمز جديد فقط.</translation>
    </message>
    <message id="This computer's setup couldn't be read. Pair it with a parent or join your organisation again.">
        <source>This computer's setup couldn't be read. Pair it with a parent or join your organisation again.</source>
        <translation>تعذّرت قراءة إعداد هذا الحاسوب. أقرِنه بأحد الوالدين أو انضم إلى مؤسستك من جديد.</translation>
    </message>
    <message id="Waiting for permission…">
        <source>Waiting for permission…</source>
        <translation>في انتظار الإذن…</translation>
    </message>
    <message id="Get notified about your report.">
        <source>Get notified about your report.</source>
        <translation>احصل على إشعار بتقريرك.</translation>
    </message>
    <message id="Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.">
        <source>Vesk Redav tells you when protection starts, how your week went, and nudges you when focus slips.</source>
        <translation>يخبرك Vesk Redav عندما تبدأ الحماية، وكيف كان أسبوعك، وينبّهك عندما يتشتت تركيزك.</translation>
    </message>
    <message id="A banner appears, top-right">
        <source>A banner appears, top-right</source>
        <translation>تظهر لافتة أعلى اليمين</translation>
    </message>
    <message id="Your desktop asking about notifications">
        <source>Your desktop asking about notifications</source>
        <translation>يسألك سطح المكتب عن الإشعارات</translation>
    </message>
    <message id="Open “Options”">
        <source>Open “Options”</source>
        <translation>افتح «الخيارات»</translation>
    </message>
    <message id="The small button on that banner">
        <source>The small button on that banner</source>
        <translation>الزر الصغير على تلك اللافتة</translation>
    </message>
    <message id="Choose “Allow”">
        <source>Choose “Allow”</source>
        <translation>اختر «سماح»</translation>
    </message>
    <message id="That&apos;s it — come straight back here">
        <source>That's it — come straight back here</source>
        <translation>هذا كل شيء — عُد إلى هنا مباشرة</translation>
    </message>
    <message id="Your desktop's accessibility switches on">
        <source>Your desktop's accessibility switches on</source>
        <translation>تُشغَّل إتاحة الوصول في سطح المكتب</translation>
    </message>
    <message id="Nothing else to do">
        <source>Nothing else to do</source>
        <translation>لا شيء آخر عليك فعله</translation>
    </message>
    <message id="The next step opens by itself">
        <source>The next step opens by itself</source>
        <translation>تُفتح الخطوة التالية من تلقاء نفسها</translation>
    </message>
    <message id="Your desktop's settings open">
        <source>Your desktop's settings open</source>
        <translation>تُفتح إعدادات سطح المكتب</translation>
    </message>
    <message id="Notifications → Vesk Redav">
        <source>Notifications → Vesk Redav</source>
        <translation>الإشعارات ← Vesk Redav</translation>
    </message>
    <message id="Turn its notifications on">
        <source>Turn its notifications on</source>
        <translation>فعّل إشعاراته</translation>
    </message>
    <message id="Sends">
        <source>Sends</source>
        <translation>يرسل</translation>
    </message>
    <message id="Your daily report, focus nudges and blocking reminders.">
        <source>Your daily report, focus nudges and blocking reminders.</source>
        <translation>تقريرك اليومي وتنبيهات التركيز وتذكيرات الحظر.</translation>
    </message>
    <message id="Never">
        <source>Never</source>
        <translation>أبدًا</translation>
    </message>
    <message id="Ads, marketing, or anything you didn&apos;t ask for.">
        <source>Ads, marketing, or anything you didn't ask for.</source>
        <translation>إعلانات أو تسويق أو أي شيء لم تطلبه.</translation>
    </message>
    <message id="Control">
        <source>Control</source>
        <translation>التحكم</translation>
    </message>
    <message id="Turn any of it off in your desktop's settings, anytime.">
        <source>Turn any of it off in your desktop's settings, anytime.</source>
        <translation>أوقف أيًّا منها من إعدادات سطح المكتب في أي وقت.</translation>
    </message>
    <message id="Grant Notification Permission">
        <source>Grant Notification Permission</source>
        <translation>امنح إذن الإشعارات</translation>
    </message>
    <message id="Open Notification Settings">
        <source>Open Notification Settings</source>
        <translation>افتح إعدادات الإشعارات</translation>
    </message>
    <message id="Not now">
        <source>Not now</source>
        <translation>ليس الآن</translation>
    </message>
    <message id="Connect Vesk Redav to Accessibility.">
        <source>Connect Vesk Redav to Accessibility.</source>
        <translation>اربط Vesk Redav بميزة تسهيلات الاستخدام.</translation>
    </message>
    <message id="To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.">
        <source>To block apps and websites, limit screen time and show you honest usage insights, Vesk Redav needs one permission from your desktop.</source>
        <translation>لحظر التطبيقات والمواقع وتحديد وقت الشاشة وعرض رؤى صادقة عن استخدامك، يحتاج Vesk Redav إلى إذن واحد من سطح المكتب.</translation>
    </message>
    <message id="Accessibility → Assistive technologies">
        <source>Accessibility → Assistive technologies</source>
        <translation>تسهيلات الاستخدام ← التقنيات المساعدة</translation>
    </message>
    <message id="Drag the Vesk Redav card into the list">
        <source>Drag the Vesk Redav card into the list</source>
        <translation>اسحب بطاقة Vesk Redav إلى القائمة</translation>
    </message>
    <message id="It appears at the top of the panel">
        <source>It appears at the top of the panel</source>
        <translation>تظهر أعلى اللوحة</translation>
    </message>
    <message id="Turn the switch on">
        <source>Turn the switch on</source>
        <translation>فعّل المفتاح</translation>
    </message>
    <message id="Sees">
        <source>Sees</source>
        <translation>يرى</translation>
    </message>
    <message id="Which app is in front, and which site a browser is showing.">
        <source>Which app is in front, and which site a browser is showing.</source>
        <translation>أي تطبيق في المقدمة، وأي موقع يعرضه المتصفح.</translation>
    </message>
    <message id="Keystrokes, screenshots or page content.">
        <source>Keystrokes, screenshots or page content.</source>
        <translation>ضغطات المفاتيح أو لقطات الشاشة أو محتوى الصفحات.</translation>
    </message>
    <message id="Stays">
        <source>Stays</source>
        <translation>يبقى</translation>
    </message>
    <message id="On this computer. Nothing is ever uploaded.">
        <source>On this computer. Nothing is ever uploaded.</source>
        <translation>على هذا الحاسوب. لا يُرفع أي شيء أبدًا.</translation>
    </message>
    <message id="Shared">
        <source>Shared</source>
        <translation>يُشارَك</translation>
    </message>
    <message id="With your parent: which apps are used and for how long, the websites visited and the list of installed apps.">
        <source>With your parent: which apps are used and for how long, the websites visited and the list of installed apps.</source>
        <translation>مع والدك: التطبيقات المستخدمة ومدة استخدامها، والمواقع التي تمت زيارتها، وقائمة التطبيقات المثبتة.</translation>
    </message>
    <message id="With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.">
        <source>With your organisation: which apps are used and for how long, the websites visited and the list of installed apps.</source>
        <translation>مع مؤسستك: التطبيقات المستخدمة ومدة استخدامها، والمواقع التي تمت زيارتها، وقائمة التطبيقات المثبتة.</translation>
    </message>
    <message id="Show me the steps again">
        <source>Show me the steps again</source>
        <translation>أرني الخطوات مجددًا</translation>
    </message>
    <message id="You can revoke this permission in your desktop's settings at any time.">
        <source>You can revoke this permission in your desktop's settings at any time.</source>
        <translation>يمكنك سحب هذا الإذن من إعدادات سطح المكتب في أي وقت.</translation>
    </message>
    <message id="Block VPNs, proxies and Tor?">
        <source>Block VPNs, proxies and Tor?</source>
        <translation>هل تريد حظر شبكات VPN والوكلاء وTor؟</translation>
    </message>
    <message id="Keep VPN &amp; Proxy blocked">
        <source>Keep VPN &amp; Proxy blocked</source>
        <translation>أبقِ VPN والوكيل محظورين</translation>
    </message>
    <message id="VPNs, proxies and Tor can carry traffic outside VeskRuzav&apos;s filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running.">
        <source>VPNs, proxies and Tor can carry traffic outside VeskRuzav's filtering. Allowing them can bypass Safe Internet and website blocks, even while VeskRuzav is running.</source>
        <translation>يمكن لشبكات VPN والوكلاء وTor نقل البيانات خارج تصفية VeskRuzav. السماح بها قد يتجاوز الإنترنت الآمن وحظر المواقع، حتى أثناء تشغيل VeskRuzav.</translation>
    </message>
    <message id="This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.">
        <source>This includes Cloudflare WARP, free VPN apps and Tor Browser. Blocking covers known apps; renamed tools, browser extensions and unlisted tunnels may still need additional restrictions.</source>
        <translation>يشمل ذلك Cloudflare WARP وتطبيقات VPN المجانية ومتصفح Tor. يغطي الحظر التطبيقات المعروفة؛ وقد تحتاج الأدوات المعاد تسميتها وإضافات المتصفح والأنفاق غير المدرجة إلى قيود إضافية.</translation>
    </message>
    <message id="Block VPN &amp; Proxy (recommended)">
        <source>Block VPN &amp; Proxy (recommended)</source>
        <translation>حظر VPN والوكيل (موصى به)</translation>
    </message>
    <message id="Allow VPN &amp; Proxy">
        <source>Allow VPN &amp; Proxy</source>
        <translation>السماح بـ VPN والوكيل</translation>
    </message>
    <message id="Set up Safe Internet">
        <source>Set up Safe Internet</source>
        <translation>إعداد الإنترنت الآمن</translation>
    </message>
    <message id="Sign in to Continue">
        <source>Sign in to Continue</source>
        <translation>سجّل الدخول للمتابعة</translation>
    </message>
    <message id="Login Failed">
        <source>Login Failed</source>
        <translation>فشل تسجيل الدخول</translation>
    </message>
    <message id="You need to login again in order to continue.">
        <source>You need to login again in order to continue.</source>
        <translation>عليك تسجيل الدخول مرة أخرى للمتابعة.</translation>
    </message>
    <message id="The sign-in in the browser was cancelled or took too long.">
        <source>The sign-in in the browser was cancelled or took too long.</source>
        <translation>أُلغي تسجيل الدخول في المتصفح أو استغرق وقتًا طويلًا.</translation>
    </message>
    <message id="Vesk Redav couldn't open your web browser.">
        <source>Vesk Redav couldn't open your web browser.</source>
        <translation>تعذّر على Vesk Redav فتح متصفح الويب.</translation>
    </message>
    <message id="The browser came back without a valid sign-in. Please try again.">
        <source>The browser came back without a valid sign-in. Please try again.</source>
        <translation>عاد المتصفح دون تسجيل دخول صالح. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="Vesk Redav couldn't reach the account service. Check your internet connection and try again.">
        <source>Vesk Redav couldn't reach the account service. Check your internet connection and try again.</source>
        <translation>تعذّر على Vesk Redav الوصول إلى خدمة الحساب. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى.</translation>
    </message>
    <message id="The account service took too long to answer. Please try again.">
        <source>The account service took too long to answer. Please try again.</source>
        <translation>استغرقت خدمة الحساب وقتًا طويلًا للرد. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="The account service is having a problem. Please try again later.">
        <source>The account service is having a problem. Please try again later.</source>
        <translation>تواجه خدمة الحساب مشكلة. يُرجى المحاولة لاحقًا.</translation>
    </message>
    <message id="The account service didn't accept this sign-in. Please sign in again.">
        <source>The account service didn't accept this sign-in. Please sign in again.</source>
        <translation>لم تقبل خدمة الحساب تسجيل الدخول هذا. يُرجى تسجيل الدخول مرة أخرى.</translation>
    </message>
    <message id="Too many sign-in attempts. Please wait a moment and try again.">
        <source>Too many sign-in attempts. Please wait a moment and try again.</source>
        <translation>محاولات تسجيل دخول كثيرة جدًا. يُرجى الانتظار قليلًا ثم المحاولة مرة أخرى.</translation>
    </message>
    <message id="The account service sent an answer Vesk Redav couldn't read.">
        <source>The account service sent an answer Vesk Redav couldn't read.</source>
        <translation>أرسلت خدمة الحساب ردًا تعذّر على Vesk Redav قراءته.</translation>
    </message>
    <message id="Vesk Redav couldn't keep the sign-in on this computer.">
        <source>Vesk Redav couldn't keep the sign-in on this computer.</source>
        <translation>تعذّر على Vesk Redav حفظ تسجيل الدخول على هذا الكمبيوتر.</translation>
    </message>
    <message id="This computer was removed from its organisation.">
        <source>This computer was removed from its organisation.</source>
        <translation>أُزيل هذا الكمبيوتر من مؤسسته.</translation>
    </message>
    <message id="Safe Internet Not Set Up">
        <source>Safe Internet Not Set Up</source>
        <translation>لم يتم إعداد الإنترنت الآمن</translation>
    </message>
    <message id="Safe Internet is locked on this computer for now. Try again later.">
        <source>Safe Internet is locked on this computer for now. Try again later.</source>
        <translation>الإنترنت الآمن مقفل على هذا الحاسوب حاليًا. حاول مرة أخرى لاحقًا.</translation>
    </message>
    <message id="The Safe Internet service is not running on this computer.">
        <source>The Safe Internet service is not running on this computer.</source>
        <translation>خدمة الإنترنت الآمن لا تعمل على هذا الحاسوب.</translation>
    </message>
    <message id="Enabled">
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message id="Disabled">
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message id="Vesk Redav couldn't save the DNS settings. Try again.">
        <source>Vesk Redav couldn't save the DNS settings. Try again.</source>
        <translation>تعذّر على Vesk Redav حفظ إعدادات DNS. حاول مرة أخرى.</translation>
    </message>
    <message id="Safe ">
        <source>Safe </source>
        <translation>الإنترنت </translation>
    </message>
    <message id="Internet">
        <source>Internet</source>
        <translation>الآمن</translation>
    </message>
    <message id="DNS-level protection for your entire device">
        <source>DNS-level protection for your entire device</source>
        <translation>حماية على مستوى DNS لجهازك بالكامل</translation>
    </message>
    <message id="Protected from ">
        <source>Protected from </source>
        <translation>محمي من </translation>
    </message>
    <message id="6 Million+">
        <source>6 Million+</source>
        <translation>أكثر من 6 ملايين</translation>
    </message>
    <message id="harmful sites blocked — completely FREE">
        <source>harmful sites blocked — completely FREE</source>
        <translation>موقع ضار محظور — مجانًا بالكامل</translation>
    </message>
    <message id="YOU CAN BLOCK">
        <source>YOU CAN BLOCK</source>
        <translation>يمكنك حظر</translation>
    </message>
    <message id="Block Adult Content">
        <source>Block Adult Content</source>
        <translation>حظر محتوى البالغين</translation>
    </message>
    <message id="Block Ads">
        <source>Block Ads</source>
        <translation>حظر الإعلانات</translation>
    </message>
    <message id="Block Gambling">
        <source>Block Gambling</source>
        <translation>حظر القمار</translation>
    </message>
    <message id="Block Trackers">
        <source>Block Trackers</source>
        <translation>حظر أدوات التتبع</translation>
    </message>
    <message id="Block Phishing">
        <source>Block Phishing</source>
        <translation>حظر التصيّد الاحتيالي</translation>
    </message>
    <message id="Block Malware">
        <source>Block Malware</source>
        <translation>حظر البرمجيات الخبيثة</translation>
    </message>
    <message id="Islamic Safe Mode">
        <source>Islamic Safe Mode</source>
        <translation>الوضع الإسلامي الآمن</translation>
    </message>
    <message id="I set it up on every computer at home in a few minutes. The whole family is covered now.">
        <source>I set it up on every computer at home in a few minutes. The whole family is covered now.</source>
        <translation>أعددته على كل حاسوب في المنزل خلال دقائق. العائلة كلها محمية الآن.</translation>
    </message>
    <message id="Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.">
        <source>Ads and trackers are gone everywhere, even inside apps. The internet feels calm again.</source>
        <translation>اختفت الإعلانات وأدوات التتبع في كل مكان، حتى داخل التطبيقات. صار الإنترنت هادئًا من جديد.</translation>
    </message>
    <message id="Safe Search and the Islamic safe mode give me peace of mind when my son is online.">
        <source>Safe Search and the Islamic safe mode give me peace of mind when my son is online.</source>
        <translation>البحث الآمن والوضع الإسلامي الآمن يمنحانني راحة البال عندما يكون ابني على الإنترنت.</translation>
    </message>
    <message id="Child mode requires Uninstall Protection on this computer.">
        <source>Child mode requires Uninstall Protection on this computer.</source>
        <translation>يتطلب وضع الطفل تفعيل الحماية من الإزالة على هذا الحاسوب.</translation>
    </message>
    <message id="Your organisation requires Uninstall Protection on this computer.">
        <source>Your organisation requires Uninstall Protection on this computer.</source>
        <translation>تتطلب مؤسستك تفعيل الحماية من الإزالة على هذا الحاسوب.</translation>
    </message>
    <message id="Authorize as an administrator">
        <source>Authorize as an administrator</source>
        <translation>التفويض بصفتك مسؤولًا</translation>
    </message>
    <message id="Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.">
        <source>Your computer asks for an administrator password once, so Vesk Redav can install the guard that protects it.</source>
        <translation>يطلب حاسوبك كلمة مرور المسؤول مرة واحدة، ليتمكن Vesk Redav من تثبيت الحارس الذي يحميه.</translation>
    </message>
    <message id="Allow Start at Login">
        <source>Allow Start at Login</source>
        <translation>اسمح بالتشغيل عند تسجيل الدخول</translation>
    </message>
    <message id="If your desktop asks, allow Vesk Redav to start at login to finish.">
        <source>If your desktop asks, allow Vesk Redav to start at login to finish.</source>
        <translation>إذا طلب سطح المكتب ذلك، اسمح بتشغيل Vesk Redav عند تسجيل الدخول لإكمال الإعداد.</translation>
    </message>
    <message id="About Us">
        <source>About Us</source>
        <translation>من نحن</translation>
    </message>
    <message id="Rate Us">
        <source>Rate Us</source>
        <translation>قيّمنا</translation>
    </message>
    <message id="Privacy Policy">
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message id="Terms &amp; Conditions">
        <source>Terms &amp; Conditions</source>
        <translation>الشروط والأحكام</translation>
    </message>
    <message id="Report Site">
        <source>Report Site</source>
        <translation>الإبلاغ عن موقع</translation>
    </message>
    <message id="Other Products">
        <source>Other Products</source>
        <translation>منتجات أخرى</translation>
    </message>
    <message id="Delete Account">
        <source>Delete Account</source>
        <translation>حذف الحساب</translation>
    </message>
    <message id="Get Support">
        <source>Get Support</source>
        <translation>الحصول على الدعم</translation>
    </message>
    <message id="Community">
        <source>Community</source>
        <translation>المجتمع</translation>
    </message>
    <message id="Contact Us">
        <source>Contact Us</source>
        <translation>اتصل بنا</translation>
    </message>
    <message id="Logout">
        <source>Logout</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message id="Language">
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message id="Welcome to">
        <source>Welcome to</source>
        <translation>مرحبًا بك في</translation>
    </message>
    <message id="Vesk Redav">
        <source>Vesk Redav</source>
        <translation>Vesk Redav</translation>
    </message>
    <message id="Shield up against Online Harm">
        <source>Shield up against Online Harm</source>
        <translation>درعك في وجه أضرار الإنترنت</translation>
    </message>
    <message id="More Languages">
        <source>More Languages</source>
        <translation>لغات أخرى</translation>
    </message>
    <message id="Select Language">
        <source>Select Language</source>
        <translation>اختر اللغة</translation>
    </message>
    <message id="Appearance">
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message id="WhatsApp Support">
        <source>WhatsApp Support</source>
        <translation>الدعم عبر واتساب</translation>
    </message>
    <message id="Contact">
        <source>Contact</source>
        <translation>التواصل</translation>
    </message>
    <message id="Others">
        <source>Others</source>
        <translation>أخرى</translation>
    </message>
    <message id="Welcome to Vesk Redav">
        <source>Welcome to Vesk Redav</source>
        <translation>مرحبًا بك في Vesk Redav</translation>
    </message>
    <message id="Sign in to keep your settings in sync on all your devices.">
        <source>Sign in to keep your settings in sync on all your devices.</source>
        <translation>سجّل الدخول لتبقى إعداداتك متزامنة على جميع أجهزتك.</translation>
    </message>
    <message id="Sign In to Continue">
        <source>Sign In to Continue</source>
        <translation>سجّل الدخول للمتابعة</translation>
    </message>
    <message id="Vesk Redav - Family Safe, Private, Ads Free">
        <source>Vesk Redav - Family Safe, Private, Ads Free</source>
        <translation>Vesk Redav - آمن للعائلة، خاص، بلا إعلانات</translation>
    </message>
    <message id="Version %1">
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message id="Parent: enter the lock PIN to remove supervision">
        <source>Parent: enter the lock PIN to remove supervision</source>
        <translation>للوالدين: أدخل رمز القفل لإزالة الإشراف</translation>
    </message>
    <message id="This computer is removed from your child's account and its filter settings are deleted.">
        <source>This computer is removed from your child's account and its filter settings are deleted.</source>
        <translation>سيُزال هذا الحاسوب من حساب طفلك وتُحذف إعدادات التصفية الخاصة به.</translation>
    </message>
    <message id="Sign out and erase this computer?">
        <source>Sign out and erase this computer?</source>
        <translation>تسجيل الخروج ومسح هذا الحاسوب؟</translation>
    </message>
    <message id="Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered.">
        <source>Every protection on this computer goes with the session: block lists, schedules, time limits, guards, your risky-word list, habits, usage history, the PIN and Safe Internet. Vesk Redav restarts into setup, and nothing here can be recovered.</source>
        <translation>تزول كل حماية على هذا الحاسوب مع الجلسة: قوائم الحظر والجداول وحدود الوقت والحراسات وقائمة الكلمات الخطرة والعادات وسجل الاستخدام ورمز PIN والإنترنت الآمن. يُعاد تشغيل Vesk Redav إلى الإعداد، ولا يمكن استعادة أي شيء هنا.</translation>
    </message>
    <message id="Sign Out and Erase">
        <source>Sign Out and Erase</source>
        <translation>تسجيل الخروج والمسح</translation>
    </message>
    <message id="Uninstall Protection Active">
        <source>Uninstall Protection Active</source>
        <translation>حماية إلغاء التثبيت مفعّلة</translation>
    </message>
    <message id="Disable Uninstall Protection before logging out.">
        <source>Disable Uninstall Protection before logging out.</source>
        <translation>عطّل حماية إلغاء التثبيت قبل تسجيل الخروج.</translation>
    </message>
    <message id="Share Vesk Redav with your friends and family.">
        <source>Share Vesk Redav with your friends and family.</source>
        <translation>شارك Vesk Redav مع أصدقائك وعائلتك.</translation>
    </message>
    <message id="Open in Browser">
        <source>Open in Browser</source>
        <translation>فتح في المتصفح</translation>
    </message>
    <message id="Checking your deletion request…">
        <source>Checking your deletion request…</source>
        <translation>جارٍ التحقق من طلب الحذف…</translation>
    </message>
    <message id="Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.">
        <source>Vesk ID has not confirmed the deletion request yet. Nothing on this computer was erased.</source>
        <translation>لم يؤكد Vesk ID طلب الحذف بعد. لم يُمسح أي شيء على هذا الحاسوب.</translation>
    </message>
    <message id="Choose Light even while your desktop stays in dark mode.">
        <source>Choose Light even while your desktop stays in dark mode.</source>
        <translation>اختر المظهر الفاتح حتى لو بقي سطح المكتب على الوضع الداكن.</translation>
    </message>
    <message id="Match System">
        <source>Match System</source>
        <translation>مطابقة النظام</translation>
    </message>
    <message id="Light">
        <source>Light</source>
        <translation>فاتح</translation>
    </message>
    <message id="Dark">
        <source>Dark</source>
        <translation>داكن</translation>
    </message>
    <message id="What is your daily average Screen Time?">
        <source>What is your daily average Screen Time?</source>
        <translation>ما متوسط وقتك اليومي أمام الشاشة؟</translation>
    </message>
    <message id="On your computer only. Your best guess is ok.">
        <source>On your computer only. Your best guess is ok.</source>
        <translation>على حاسوبك فقط. يكفي أفضل تقدير لديك.</translation>
    </message>
    <message id="How old are you?">
        <source>How old are you?</source>
        <translation>كم عمرك؟</translation>
    </message>
    <message id="So we can suggest the best setup for you.">
        <source>So we can suggest the best setup for you.</source>
        <translation>لنقترح عليك أفضل إعداد.</translation>
    </message>
    <message id="Under 3 hours">
        <source>Under 3 hours</source>
        <translation>أقل من ٣ ساعات</translation>
    </message>
    <message id="3-6 hours">
        <source>3-6 hours</source>
        <translation>٣-٦ ساعات</translation>
    </message>
    <message id="6-9 hours">
        <source>6-9 hours</source>
        <translation>٦-٩ ساعات</translation>
    </message>
    <message id="More than 9 hours">
        <source>More than 9 hours</source>
        <translation>أكثر من ٩ ساعات</translation>
    </message>
    <message id="Under 25">
        <source>Under 25</source>
        <translation>أقل من ٢٥</translation>
    </message>
    <message id="25 - 40">
        <source>25 - 40</source>
        <translation>٢٥ - ٤٠</translation>
    </message>
    <message id="40 - 60">
        <source>40 - 60</source>
        <translation>٤٠ - ٦٠</translation>
    </message>
    <message id="Over 60">
        <source>Over 60</source>
        <translation>أكثر من ٦٠</translation>
    </message>
    <message id="Calculating">
        <source>Calculating</source>
        <translation>جارٍ الحساب</translation>
    </message>
    <message id="Preparing report...">
        <source>Preparing report...</source>
        <translation>جارٍ إعداد التقرير...</translation>
    </message>
    <message id="The bad news is that you'll spend continuous">
        <source>The bad news is that you'll spend continuous</source>
        <translation>الخبر السيئ أنك ستقضي ما يعادل</translation>
    </message>
    <message id=" %lld ">
        <source> %lld </source>
        <translation> %lld </translation>
    </message>
    <message id="days worth of time on your computer this year. Meaning that you're on track to spend">
        <source>days worth of time on your computer this year. Meaning that you're on track to spend</source>
        <translation>يومًا متواصلًا على حاسوبك هذا العام. أي أنك في طريقك لقضاء</translation>
    </message>
    <message id="%lld years">
        <source>%lld years</source>
        <translation>%lld سنوات</translation>
    </message>
    <message id="worth of time of your life looking down at your computer. Yep, you read this right.">
        <source>worth of time of your life looking down at your computer. Yep, you read this right.</source>
        <translation>من عمرك تنظر إلى شاشة حاسوبك. نعم، قرأت ذلك بشكل صحيح.</translation>
    </message>
    <message id="Projection of your current Screen Time habits, based on an average 16 waking hours each day.">
        <source>Projection of your current Screen Time habits, based on an average 16 waking hours each day.</source>
        <translation>تقدير مبني على عاداتك الحالية أمام الشاشة، بمعدل ١٦ ساعة يقظة في اليوم.</translation>
    </message>
    <message id="The good news is that Vesk Redav can help you get back">
        <source>The good news is that Vesk Redav can help you get back</source>
        <translation>الخبر السار أن Vesk Redav يستطيع مساعدتك على استعادة</translation>
    </message>
    <message id="%lld years+">
        <source>%lld years+</source>
        <translation>+%lld سنوات</translation>
    </message>
    <message id="of your life free from distractions, and help you achieve your dreams.">
        <source>of your life free from distractions, and help you achieve your dreams.</source>
        <translation>من عمرك بعيدًا عن المشتتات، ومساعدتك على تحقيق أحلامك.</translation>
    </message>
    <message id="Your account deletion is confirmed.">
        <source>Your account deletion is confirmed.</source>
        <translation>تم تأكيد حذف حسابك.</translation>
    </message>
    <message id="Check Again">
        <source>Check Again</source>
        <translation>تحقق مرة أخرى</translation>
    </message>
    <message id="%@ - %@">
        <source>%@ - %@</source>
        <translation>%@ - %@</translation>
    </message>
    <message id="%@/day">
        <source>%@/day</source>
        <translation>%@/يوم</translation>
    </message>
    <message id="%lld URLs blocked">
        <source>%lld URLs blocked</source>
        <translation>%lld من المواقع محظورة</translation>
    </message>
    <message id="%lld apps available">
        <source>%lld apps available</source>
        <translation>%lld من التطبيقات متاحة</translation>
    </message>
    <message id="Add Apps">
        <source>Add Apps</source>
        <translation>إضافة تطبيقات</translation>
    </message>
    <message id="Add URLs to Block">
        <source>Add URLs to Block</source>
        <translation>إضافة مواقع لحظرها</translation>
    </message>
    <message id="App Blocker">
        <source>App Blocker</source>
        <translation>حظر التطبيقات</translation>
    </message>
    <message id="Apps with Limits">
        <source>Apps with Limits</source>
        <translation>تطبيقات لها حدود</translation>
    </message>
    <message id="Are you sure you want to disable this protection? This may expose your child to potentially harmful content">
        <source>Are you sure you want to disable this protection? This may expose your child to potentially harmful content</source>
        <translation>هل أنت متأكد أنك تريد إيقاف هذه الحماية؟ قد يعرّض ذلك طفلك لمحتوى قد يكون ضارًا</translation>
    </message>
    <message id="Block Apps">
        <source>Block Apps</source>
        <translation>حظر التطبيقات</translation>
    </message>
    <message id="Block Custom Sites">
        <source>Block Custom Sites</source>
        <translation>حظر مواقع مخصصة</translation>
    </message>
    <message id="Block Facebook">
        <source>Block Facebook</source>
        <translation>حظر فيسبوك</translation>
    </message>
    <message id="Block Instagram">
        <source>Block Instagram</source>
        <translation>حظر إنستغرام</translation>
    </message>
    <message id="Block Reels">
        <source>Block Reels</source>
        <translation>حظر المقاطع القصيرة</translation>
    </message>
    <message id="Block Risky Words">
        <source>Block Risky Words</source>
        <translation>حظر الكلمات الخطرة</translation>
    </message>
    <message id="Block Search">
        <source>Block Search</source>
        <translation>حظر البحث</translation>
    </message>
    <message id="Block Shorts">
        <source>Block Shorts</source>
        <translation>حظر المقاطع القصيرة في يوتيوب</translation>
    </message>
    <message id="Block Social Media Apps">
        <source>Block Social Media Apps</source>
        <translation>حظر تطبيقات التواصل الاجتماعي</translation>
    </message>
    <message id="Block Status">
        <source>Block Status</source>
        <translation>حظر الحالة</translation>
    </message>
    <message id="Block Telegram">
        <source>Block Telegram</source>
        <translation>حظر تيليجرام</translation>
    </message>
    <message id="Block WhatsApp">
        <source>Block WhatsApp</source>
        <translation>حظر واتساب</translation>
    </message>
    <message id="Block Youtube">
        <source>Block Youtube</source>
        <translation>حظر يوتيوب</translation>
    </message>
    <message id="Blocked Apps">
        <source>Blocked Apps</source>
        <translation>التطبيقات المحظورة</translation>
    </message>
    <message id="Blocked URLs">
        <source>Blocked URLs</source>
        <translation>المواقع المحظورة</translation>
    </message>
    <message id="Blocking %lld apps">
        <source>Blocking %lld apps</source>
        <translation>حظر %lld من التطبيقات</translation>
    </message>
    <message id="Detects and blocks risky content keywords">
        <source>Detects and blocks risky content keywords</source>
        <translation>يكتشف الكلمات الدالة على محتوى خطر ويحظرها</translation>
    </message>
    <message id="Disable Emergency Pause">
        <source>Disable Emergency Pause</source>
        <translation>تعطيل الإيقاف المؤقت للطوارئ</translation>
    </message>
    <message id="Group Block">
        <source>Group Block</source>
        <translation>حظر جماعي</translation>
    </message>
    <message id="Invalid URL">
        <source>Invalid URL</source>
        <translation>رابط غير صالح</translation>
    </message>
    <message id="No social media apps installed">
        <source>No social media apps installed</source>
        <translation>لا توجد تطبيقات تواصل اجتماعي مثبتة</translation>
    </message>
    <message id="Prevent DNS Change">
        <source>Prevent DNS Change</source>
        <translation>منع تغيير DNS</translation>
    </message>
    <message id="Prevent DNS settings from being changed">
        <source>Prevent DNS settings from being changed</source>
        <translation>منع تغيير إعدادات DNS</translation>
    </message>
    <message id="Prevent app from being uninstalled">
        <source>Prevent app from being uninstalled</source>
        <translation>منع إلغاء تثبيت التطبيق</translation>
    </message>
    <message id="Reduce screen time">
        <source>Reduce screen time</source>
        <translation>تقليل وقت الشاشة</translation>
    </message>
    <message id="Remove the 5-minute emergency pause option">
        <source>Remove the 5-minute emergency pause option</source>
        <translation>إزالة خيار الإيقاف المؤقت للطوارئ لمدة 5 دقائق</translation>
    </message>
    <message id="Screen Time Limits">
        <source>Screen Time Limits</source>
        <translation>حدود وقت الشاشة</translation>
    </message>
    <message id="This URL is already blocked">
        <source>This URL is already blocked</source>
        <translation>هذا العنوان محظور بالفعل</translation>
    </message>
    <message id="Unblock">
        <source>Unblock</source>
        <translation>إلغاء الحظر</translation>
    </message>
    <message id="Unblock %@">
        <source>Unblock %@</source>
        <translation>إلغاء حظر %@</translation>
    </message>
    <message id="Uninstall Prevention">
        <source>Uninstall Prevention</source>
        <translation>منع إلغاء التثبيت</translation>
    </message>
    <message id="The app is not installed on the child device">
        <source>The app is not installed on the child device</source>
        <translation>التطبيق غير مثبّت على جهاز الطفل</translation>
    </message>
    <message id="Feature enabled">
        <source>Feature enabled</source>
        <translation>تم تفعيل الميزة</translation>
    </message>
    <message id="Feature disabled">
        <source>Feature disabled</source>
        <translation>تم إيقاف الميزة</translation>
    </message>
    <message id="Failed to update feature">
        <source>Failed to update feature</source>
        <translation>تعذّر تحديث الميزة</translation>
    </message>
    <message id="Please enter a valid URL">
        <source>Please enter a valid URL</source>
        <translation>يُرجى إدخال عنوان صالح</translation>
    </message>
    <message id="URL added to blocked list">
        <source>URL added to blocked list</source>
        <translation>تمت إضافة العنوان إلى قائمة الحظر</translation>
    </message>
    <message id="Failed to add URL">
        <source>Failed to add URL</source>
        <translation>تعذّرت إضافة العنوان</translation>
    </message>
    <message id="URL removed from blocked list">
        <source>URL removed from blocked list</source>
        <translation>تمت إزالة العنوان من قائمة الحظر</translation>
    </message>
    <message id="Failed to remove URL">
        <source>Failed to remove URL</source>
        <translation>تعذّرت إزالة العنوان</translation>
    </message>
    <message id="App is already blocked">
        <source>App is already blocked</source>
        <translation>التطبيق محظور بالفعل</translation>
    </message>
    <message id="App blocked successfully">
        <source>App blocked successfully</source>
        <translation>تم حظر التطبيق بنجاح</translation>
    </message>
    <message id="Failed to block app">
        <source>Failed to block app</source>
        <translation>تعذّر حظر التطبيق</translation>
    </message>
    <message id="App blocked (always)">
        <source>App blocked (always)</source>
        <translation>تم حظر التطبيق (دائمًا)</translation>
    </message>
    <message id="Schedule updated successfully">
        <source>Schedule updated successfully</source>
        <translation>تم تحديث الجدول بنجاح</translation>
    </message>
    <message id="Failed to update schedule">
        <source>Failed to update schedule</source>
        <translation>تعذّر تحديث الجدول</translation>
    </message>
    <message id="App unblocked successfully">
        <source>App unblocked successfully</source>
        <translation>تم إلغاء حظر التطبيق بنجاح</translation>
    </message>
    <message id="Failed to unblock app">
        <source>Failed to unblock app</source>
        <translation>تعذّر إلغاء حظر التطبيق</translation>
    </message>
    <message id="Usage limit removed">
        <source>Usage limit removed</source>
        <translation>تمت إزالة حد الاستخدام</translation>
    </message>
    <message id="Failed to remove usage limit">
        <source>Failed to remove usage limit</source>
        <translation>تعذّرت إزالة حد الاستخدام</translation>
    </message>
    <message id="This app is blocked. Unblock it before setting a time limit.">
        <source>This app is blocked. Unblock it before setting a time limit.</source>
        <translation>هذا التطبيق محظور. ألغِ حظره قبل تعيين حد زمني.</translation>
    </message>
    <message id="Choose a valid time limit">
        <source>Choose a valid time limit</source>
        <translation>اختر حدًا زمنيًا صالحًا</translation>
    </message>
    <message id="Set %1/day limit for %2">
        <source>Set %1/day limit for %2</source>
        <translation>تم تعيين حد %1 يوميًا لـ %2</translation>
    </message>
    <message id="Failed to set usage limit">
        <source>Failed to set usage limit</source>
        <translation>تعذّر تعيين حد الاستخدام</translation>
    </message>
    <message id="Screen time limits disabled">
        <source>Screen time limits disabled</source>
        <translation>تم إيقاف حدود وقت الشاشة</translation>
    </message>
    <message id="Choose an app and how to block it">
        <source>Choose an app and how to block it</source>
        <translation>اختر تطبيقًا وطريقة حظره</translation>
    </message>
    <message id="Choose a valid schedule">
        <source>Choose a valid schedule</source>
        <translation>اختر جدولًا صالحًا</translation>
    </message>
    <message id="Social">
        <source>Social</source>
        <translation>التواصل</translation>
    </message>
    <message id="Time">
        <source>Time</source>
        <translation>الوقت</translation>
    </message>
    <message id="Security">
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message id="Add Child">
        <source>Add Child</source>
        <translation>إضافة طفل</translation>
    </message>
    <message id="Unknown Device">
        <source>Unknown Device</source>
        <translation>جهاز غير معروف</translation>
    </message>
    <message id="Set up your child&#x27;s device">
        <source>Set up your child's device</source>
        <translation>جهّز جهاز طفلك</translation>
    </message>
    <message id="Do these steps on their device to get a 6-digit code.">
        <source>Do these steps on their device to get a 6-digit code.</source>
        <translation>اتبع هذه الخطوات على جهازه للحصول على رمز من 6 أرقام.</translation>
    </message>
    <message id="Install Vesk Redav">
        <source>Install Vesk Redav</source>
        <translation>ثبّت Vesk Redav</translation>
    </message>
    <message id="Get the app on your child&#x27;s device.">
        <source>Get the app on your child's device.</source>
        <translation>ثبّت التطبيق على جهاز طفلك.</translation>
    </message>
    <message id="Select the child device option">
        <source>Select the child device option</source>
        <translation>اختر خيار جهاز الطفل</translation>
    </message>
    <message id="Pick it when the app first opens.">
        <source>Pick it when the app first opens.</source>
        <translation>اختره عند فتح التطبيق أول مرة.</translation>
    </message>
    <message id="Add a name and parent PIN">
        <source>Add a name and parent PIN</source>
        <translation>أضف اسمًا ورمز PIN للوالدين</translation>
    </message>
    <message id="Then tap Get a code.">
        <source>Then tap Get a code.</source>
        <translation>ثم اضغط «الحصول على رمز».</translation>
    </message>
    <message id="I have got the code">
        <source>I have got the code</source>
        <translation>حصلت على الرمز</translation>
    </message>
    <message id="LOADING">
        <source>LOADING</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message id="DNS Protection">
        <source>DNS Protection</source>
        <translation>حماية DNS</translation>
    </message>
    <message id="Not configured">
        <source>Not configured</source>
        <translation>غير مُعدّ</translation>
    </message>
    <message id="Permissions">
        <source>Permissions</source>
        <translation>الأذونات</translation>
    </message>
    <message id="Sync">
        <source>Sync</source>
        <translation>مزامنة</translation>
    </message>
    <message id="Required">
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
    <message id="Installed Apps">
        <source>Installed Apps</source>
        <translation>التطبيقات المثبتة</translation>
    </message>
    <message id="Updated: %@">
        <source>Updated: %@</source>
        <translation>آخر تحديث: %@</translation>
    </message>
    <message id="Protect Your Child Digital Life">
        <source>Protect Your Child Digital Life</source>
        <translation>احمِ حياة طفلك الرقمية</translation>
    </message>
    <message id="Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.">
        <source>Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.</source>
        <translation>ابدأ بإضافة جهاز طفلك لإدارة أمانه على الإنترنت والتحكم في الوصول إلى التطبيقات ومتابعة نشاطه الرقمي.</translation>
    </message>
    <message id="Add Child Device">
        <source>Add Child Device</source>
        <translation>إضافة جهاز طفل</translation>
    </message>
    <message id="What you can do:">
        <source>What you can do:</source>
        <translation>ما يمكنك فعله:</translation>
    </message>
    <message id="Social Media Protection">
        <source>Social Media Protection</source>
        <translation>الحماية من وسائل التواصل الاجتماعي</translation>
    </message>
    <message id="Control access to social platforms and limit screen time">
        <source>Control access to social platforms and limit screen time</source>
        <translation>تحكّم في الوصول إلى منصات التواصل وحدّ من وقت الشاشة</translation>
    </message>
    <message id="Block specific apps or entire app categories">
        <source>Block specific apps or entire app categories</source>
        <translation>احظر تطبيقات بعينها أو فئات كاملة من التطبيقات</translation>
    </message>
    <message id="Website Filtering">
        <source>Website Filtering</source>
        <translation>تصفية المواقع</translation>
    </message>
    <message id="Block harmful websites and inappropriate content">
        <source>Block harmful websites and inappropriate content</source>
        <translation>احظر المواقع الضارة والمحتوى غير اللائق</translation>
    </message>
    <message id="Device Security">
        <source>Device Security</source>
        <translation>أمان الجهاز</translation>
    </message>
    <message id="Prevent DNS changes and app uninstallation">
        <source>Prevent DNS changes and app uninstallation</source>
        <translation>امنع تغيير إعدادات DNS وإلغاء تثبيت التطبيق</translation>
    </message>
    <message id="Error">
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message id="Try again">
        <source>Try again</source>
        <translation>حاول مرة أخرى</translation>
    </message>
    <message id="Emergency&#10;Codes">
        <source>Emergency
Codes</source>
        <translation>رموز
الطوارئ</translation>
    </message>
    <message id="Manage&#10;Accounts">
        <source>Manage
Accounts</source>
        <translation>إدارة
الحسابات</translation>
    </message>
    <message id="Blocking social media apps">
        <source>Blocking social media apps</source>
        <translation>حظر تطبيقات التواصل الاجتماعي مفعّل</translation>
    </message>
    <message id="Blocks the social media apps the device has">
        <source>Blocks the social media apps the device has</source>
        <translation>يحظر تطبيقات التواصل الاجتماعي الموجودة على الجهاز</translation>
    </message>
    <message id="Choose apps">
        <source>Choose apps</source>
        <translation>اختر التطبيقات</translation>
    </message>
    <message id="Choose websites">
        <source>Choose websites</source>
        <translation>اختر المواقع</translation>
    </message>
    <message id="Websites Blocked">
        <source>Websites Blocked</source>
        <translation>المواقع المحظورة</translation>
    </message>
    <message id="Apps Blocked">
        <source>Apps Blocked</source>
        <translation>التطبيقات المحظورة</translation>
    </message>
    <message id="%1 websites">
        <source>%1 websites</source>
        <translation>%1 من المواقع</translation>
    </message>
    <message id="%1 apps">
        <source>%1 apps</source>
        <translation>%1 من التطبيقات</translation>
    </message>
    <message id="For this long">
        <source>For this long</source>
        <translation>لهذه المدة</translation>
    </message>
    <message id="Each day">
        <source>Each day</source>
        <translation>كل يوم</translation>
    </message>
    <message id="Finish setup on the child&#x27;s device to start time limits.">
        <source>Finish setup on the child's device to start time limits.</source>
        <translation>أكمل الإعداد على جهاز الطفل لبدء حدود الوقت.</translation>
    </message>
    <message id="Covers midnight to %1 and %2 to midnight on each chosen day">
        <source>Covers midnight to %1 and %2 to midnight on each chosen day</source>
        <translation>يشمل من منتصف الليل حتى %1 ومن %2 حتى منتصف الليل في كل يوم مختار</translation>
    </message>
    <message id="Times follow the clock on your child&#x27;s device">
        <source>Times follow the clock on your child's device</source>
        <translation>تتبع الأوقات ساعة جهاز طفلك</translation>
    </message>
    <message id="Delete Rule">
        <source>Delete Rule</source>
        <translation>حذف القاعدة</translation>
    </message>
    <message id="Until I stop it">
        <source>Until I stop it</source>
        <translation>حتى أوقفه</translation>
    </message>
    <message id="e.g. 30m">
        <source>e.g. 30m</source>
        <translation>مثلًا 30 د</translation>
    </message>
    <message id="e.g. 9–5, Daily">
        <source>e.g. 9–5, Daily</source>
        <translation>مثلًا 9–5، يوميًا</translation>
    </message>
    <message id="Time Limit">
        <source>Time Limit</source>
        <translation>حد الوقت</translation>
    </message>
    <message id="e.g. 1h a day">
        <source>e.g. 1h a day</source>
        <translation>مثلًا ساعة يوميًا</translation>
    </message>
    <message id="Website Blocker">
        <source>Website Blocker</source>
        <translation>حظر المواقع</translation>
    </message>
    <message id="The internet filter is not running on this device. Websites are not blocked right now.">
        <source>The internet filter is not running on this device. Websites are not blocked right now.</source>
        <translation>فلتر الإنترنت لا يعمل على هذا الجهاز. المواقع غير محظورة الآن.</translation>
    </message>
    <message id="Screen Time is off on this device. Timed app rules block all the time until it is turned on again.">
        <source>Screen Time is off on this device. Timed app rules block all the time until it is turned on again.</source>
        <translation>مدة استخدام الجهاز متوقفة على هذا الجهاز. قواعد التطبيقات المؤقتة تحظر طوال الوقت حتى يتم تشغيلها مرة أخرى.</translation>
    </message>
    <message id="Create New">
        <source>Create New</source>
        <translation>إنشاء جديد</translation>
    </message>
    <message id="Your rules">
        <source>Your rules</source>
        <translation>قواعدك</translation>
    </message>
    <message id="No rules yet. Create one above.">
        <source>No rules yet. Create one above.</source>
        <translation>لا توجد قواعد بعد. أنشئ واحدة أعلاه.</translation>
    </message>
    <message id="%1 left">
        <source>%1 left</source>
        <translation>متبقٍ %1</translation>
    </message>
    <message id="On until %1">
        <source>On until %1</source>
        <translation>مفعّل حتى %1</translation>
    </message>
    <message id="Starts %1">
        <source>Starts %1</source>
        <translation>يبدأ %1</translation>
    </message>
    <message id="%1 a day">
        <source>%1 a day</source>
        <translation>%1 يوميًا</translation>
    </message>
    <message id="Always blocked">
        <source>Always blocked</source>
        <translation>محظور دائمًا</translation>
    </message>
    <message id="This was changed somewhere else. Check it and try again.">
        <source>This was changed somewhere else. Check it and try again.</source>
        <translation>تم تغيير هذا في مكان آخر. تحقّق منه وحاول مرة أخرى.</translation>
    </message>
    <message id="Could not save. Please try again.">
        <source>Could not save. Please try again.</source>
        <translation>تعذّر الحفظ. يُرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="Location">
        <source>Location</source>
        <translation>الموقع</translation>
    </message>
    <message id="Yesterday">
        <source>Yesterday</source>
        <translation>أمس</translation>
    </message>
    <message id="Share location">
        <source>Share location</source>
        <translation>مشاركة الموقع</translation>
    </message>
    <message id="Kept for 7 days">
        <source>Kept for 7 days</source>
        <translation>يُحفظ لمدة ٧ أيام</translation>
    </message>
    <message id="Off: the device does not read its location">
        <source>Off: the device does not read its location</source>
        <translation>متوقفة: لا يقرأ الجهاز موقعه</translation>
    </message>
    <message id="Check every">
        <source>Check every</source>
        <translation>التحقق كل</translation>
    </message>
    <message id="Track now">
        <source>Track now</source>
        <translation>تتبّع الآن</translation>
    </message>
    <message id="Locating…">
        <source>Locating…</source>
        <translation>جارٍ تحديد الموقع…</translation>
    </message>
    <message id="Couldn&#x27;t reach the device">
        <source>Couldn't reach the device</source>
        <translation>تعذّر الوصول إلى الجهاز</translation>
    </message>
    <message id="No location yet">
        <source>No location yet</source>
        <translation>لا يوجد موقع بعد</translation>
    </message>
    <message id="Accurate to %lld m">
        <source>Accurate to %lld m</source>
        <translation>بدقة %lld م</translation>
    </message>
    <message id="%lld points">
        <source>%lld points</source>
        <translation>%lld نقطة</translation>
    </message>
    <message id="%lld m">
        <source>%lld m</source>
        <translation>%lld م</translation>
    </message>
    <message id="%lld km">
        <source>%lld km</source>
        <translation>%lld كم</translation>
    </message>
    <message id="%lld sec. ago">
        <source>%lld sec. ago</source>
        <translation>قبل %lld ث</translation>
    </message>
    <message id="%lld min. ago">
        <source>%lld min. ago</source>
        <translation>قبل %lld د</translation>
    </message>
    <message id="%lld hr. ago">
        <source>%lld hr. ago</source>
        <translation>قبل %lld س</translation>
    </message>
    <message id="%lld days ago">
        <source>%lld days ago</source>
        <translation>قبل %lld يوم</translation>
    </message>
    <message id="Location isn&#x27;t allowed on the child&#x27;s device. Open Vesk Redav there and tap &quot;Allow location&quot;, then choose Always.">
        <source>Location isn't allowed on the child's device. Open Vesk Redav there and tap "Allow location", then choose Always.</source>
        <translation>الموقع غير مسموح به على جهاز الطفل. افتح Vesk Redav هناك واضغط "السماح بالموقع"، ثم اختر "دائمًا".</translation>
    </message>
    <message id="Turn on Precise Location on the child&#x27;s device">
        <source>Turn on Precise Location on the child's device</source>
        <translation>شغّل الموقع الدقيق على جهاز الطفل</translation>
    </message>
    <message id="Waiting for the child&#x27;s device. If this stays, update Vesk Redav there.">
        <source>Waiting for the child's device. If this stays, update Vesk Redav there.</source>
        <translation>في انتظار جهاز الطفل. إذا استمر ذلك، فحدّث Vesk Redav هناك.</translation>
    </message>
    <message id="Management profile">
        <source>Management profile</source>
        <translation>ملف الإدارة</translation>
    </message>
    <message id="Lets you manage this device">
        <source>Lets you manage this device</source>
        <translation>يتيح لك إدارة هذا الجهاز</translation>
    </message>
    <message id="Internet filter">
        <source>Internet filter</source>
        <translation>فلتر الإنترنت</translation>
    </message>
    <message id="Blocks websites and pauses the internet">
        <source>Blocks websites and pauses the internet</source>
        <translation>يحظر المواقع ويوقف الإنترنت مؤقتًا</translation>
    </message>
    <message id="Screen Time access">
        <source>Screen Time access</source>
        <translation>الوصول إلى مدة استخدام الجهاز</translation>
    </message>
    <message id="Hides blocked apps">
        <source>Hides blocked apps</source>
        <translation>يخفي التطبيقات المحظورة</translation>
    </message>
    <message id="App opened on the device">
        <source>App opened on the device</source>
        <translation>فُتح التطبيق على الجهاز</translation>
    </message>
    <message id="Needed once after setup">
        <source>Needed once after setup</source>
        <translation>مطلوب مرة واحدة بعد الإعداد</translation>
    </message>
    <message id="Strong">
        <source>Strong</source>
        <translation>قوية</translation>
    </message>
    <message id="Moderate">
        <source>Moderate</source>
        <translation>متوسطة</translation>
    </message>
    <message id="Weak">
        <source>Weak</source>
        <translation>ضعيفة</translation>
    </message>
    <message id="%lld day ago">
        <source>%lld day ago</source>
        <translation>منذ %lld يوم</translation>
    </message>
    <message id="%lld wk. ago">
        <source>%lld wk. ago</source>
        <translation>منذ %lld أسبوع</translation>
    </message>
    <message id="%lld mo. ago">
        <source>%lld mo. ago</source>
        <translation>منذ %lld شهر</translation>
    </message>
    <message id="%lld yr. ago">
        <source>%lld yr. ago</source>
        <translation>منذ %lld سنة</translation>
    </message>
    <message id="now">
        <source>now</source>
        <translation>الآن</translation>
    </message>
    <message id="yesterday">
        <source>yesterday</source>
        <translation>أمس</translation>
    </message>
    <message id="last week">
        <source>last week</source>
        <translation>الأسبوع الماضي</translation>
    </message>
    <message id="Updated ">
        <source>Updated </source>
        <translation>تم التحديث </translation>
    </message>
    <message id="Needs permission on the child&#x27;s device">
        <source>Needs permission on the child's device</source>
        <translation>يحتاج إلى إذن على جهاز الطفل</translation>
    </message>
    <message id="Block Internet">
        <source>Block Internet</source>
        <translation>حظر الإنترنت</translation>
    </message>
    <message id="Block App Installs">
        <source>Block App Installs</source>
        <translation>حظر تثبيت التطبيقات</translation>
    </message>
    <message id="Emergency Codes">
        <source>Emergency Codes</source>
        <translation>رموز الطوارئ</translation>
    </message>
    <message id="active">
        <source>active</source>
        <translation>مفعّل</translation>
    </message>
    <message id="%lld off">
        <source>%lld off</source>
        <translation>%lld متوقفة</translation>
    </message>
    <message id="All on">
        <source>All on</source>
        <translation>الكل مفعّل</translation>
    </message>
    <message id="Setup is not finished">
        <source>Setup is not finished</source>
        <translation>لم يكتمل الإعداد</translation>
    </message>
    <message id="Open VeskRuzav on the child&#x27;s device to finish setup. Until then nothing is blocked on it.">
        <source>Open VeskRuzav on the child's device to finish setup. Until then nothing is blocked on it.</source>
        <translation>افتح VeskRuzav على جهاز الطفل لإكمال الإعداد. حتى ذلك الحين لا يُحظر عليه شيء.</translation>
    </message>
    <message id="Last report: ">
        <source>Last report: </source>
        <translation>آخر تقرير: </translation>
    </message>
    <message id="Seen ">
        <source>Seen </source>
        <translation>شوهد </translation>
    </message>
    <message id="last month">
        <source>last month</source>
        <translation>الشهر الماضي</translation>
    </message>
    <message id="last year">
        <source>last year</source>
        <translation>العام الماضي</translation>
    </message>
    <message id="Next">
        <source>Next</source>
        <translation>التالي</translation>
    </message>
    <message id="Settings">
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message id="Back to now">
        <source>Back to now</source>
        <translation>العودة إلى الآن</translation>
    </message>
    <message id="Set your location">
        <source>Set your location</source>
        <translation>حدّد موقعك</translation>
    </message>
    <message id="Prayer times are calculated on this computer from your location. Nothing is tracked.">
        <source>Prayer times are calculated on this computer from your location. Nothing is tracked.</source>
        <translation>تُحسب أوقات الصلاة على هذا الحاسوب من موقعك. لا يُتتبَّع أي شيء.</translation>
    </message>
    <message id="Detect my location">
        <source>Detect my location</source>
        <translation>اكتشاف موقعي</translation>
    </message>
    <message id="Enter manually">
        <source>Enter manually</source>
        <translation>إدخال يدوي</translation>
    </message>
    <message id="Waqt ends in">
        <source>Waqt ends in</source>
        <translation>ينتهي الوقت بعد</translation>
    </message>
    <message id="Waqt starts in">
        <source>Waqt starts in</source>
        <translation>يبدأ الوقت بعد</translation>
    </message>
    <message id="Fajr">
        <source>Fajr</source>
        <translation>الفجر</translation>
    </message>
    <message id="Prohibited Time">
        <source>Prohibited Time</source>
        <translation>وقت الكراهة</translation>
    </message>
    <message id="Duha">
        <source>Duha</source>
        <translation>الضحى</translation>
    </message>
    <message id="Dhuhr">
        <source>Dhuhr</source>
        <translation>الظهر</translation>
    </message>
    <message id="Jumu&#x27;ah">
        <source>Jumu'ah</source>
        <translation>الجمعة</translation>
    </message>
    <message id="Asr">
        <source>Asr</source>
        <translation>العصر</translation>
    </message>
    <message id="Maghrib">
        <source>Maghrib</source>
        <translation>المغرب</translation>
    </message>
    <message id="Isha">
        <source>Isha</source>
        <translation>العشاء</translation>
    </message>
    <message id="Open Vesk Redav to set your location">
        <source>Open Vesk Redav to set your location</source>
        <translation>افتح Vesk Redav لتحديد موقعك</translation>
    </message>
    <message id="%1 hr, %2 min">
        <source>%1 hr, %2 min</source>
        <translation>%1 س، %2 د</translation>
    </message>
    <message id="%1 hr">
        <source>%1 hr</source>
        <translation>%1 س</translation>
    </message>
    <message id="%1 min">
        <source>%1 min</source>
        <translation>%1 د</translation>
    </message>
    <message id="Small">
        <source>Small</source>
        <translation>صغير</translation>
    </message>
    <message id="Medium">
        <source>Medium</source>
        <translation>متوسط</translation>
    </message>
    <message id="Quit">
        <source>Quit</source>
        <translation>إنهاء</translation>
    </message>
    <message id="Tahajjut">
        <source>Tahajjut</source>
        <translation>التهجد</translation>
    </message>
    <message id="%@ : Prayer time started @ %@">
        <source>%@ : Prayer time started @ %@</source>
        <translation>%@ : بدأ وقت الصلاة @ %@</translation>
    </message>
    <message id="%@ : Prayer time ended @ %@">
        <source>%@ : Prayer time ended @ %@</source>
        <translation>%@ : انتهى وقت الصلاة @ %@</translation>
    </message>
    <message id="Use miswak and perform ablution. Prepare for prayer.">
        <source>Use miswak and perform ablution. Prepare for prayer.</source>
        <translation>استخدم السواك وتوضأ. استعد للصلاة.</translation>
    </message>
    <message id="Choose a place for prayer times first.">
        <source>Choose a place for prayer times first.</source>
        <translation>اختر مكانًا لمواقيت الصلاة أولًا.</translation>
    </message>
    <message id="Adhan — Makkah">
        <source>Adhan — Makkah</source>
        <translation>الأذان — مكة</translation>
    </message>
    <message id="Adhan — Madinah">
        <source>Adhan — Madinah</source>
        <translation>الأذان — المدينة</translation>
    </message>
    <message id="Beep">
        <source>Beep</source>
        <translation>تنبيه</translation>
    </message>
    <message id="System sound">
        <source>System sound</source>
        <translation>صوت النظام</translation>
    </message>
    <message id="Silent">
        <source>Silent</source>
        <translation>صامت</translation>
    </message>
    <message id="Search city">
        <source>Search city</source>
        <translation>ابحث عن مدينة</translation>
    </message>
    <message id="Preparing city list…">
        <source>Preparing city list…</source>
        <translation>جارٍ تجهيز قائمة المدن…</translation>
    </message>
    <message id="No cities found">
        <source>No cities found</source>
        <translation>لم يُعثر على مدن</translation>
    </message>
    <message id="Suggestions">
        <source>Suggestions</source>
        <translation>اقتراحات</translation>
    </message>
    <message id="Prayer Settings">
        <source>Prayer Settings</source>
        <translation>إعدادات الصلاة</translation>
    </message>
    <message id="Calculation method">
        <source>Calculation method</source>
        <translation>طريقة الحساب</translation>
    </message>
    <message id="Asr (madhab)">
        <source>Asr (madhab)</source>
        <translation>العصر (المذهب)</translation>
    </message>
    <message id="Hanafi">
        <source>Hanafi</source>
        <translation>حنفي</translation>
    </message>
    <message id="Standard (Shafi&#x27;i, Maliki, Hanbali)">
        <source>Standard (Shafi'i, Maliki, Hanbali)</source>
        <translation>الجمهور (شافعي، مالكي، حنبلي)</translation>
    </message>
    <message id="Hijri date">
        <source>Hijri date</source>
        <translation>التاريخ الهجري</translation>
    </message>
    <message id="%1 managed">
        <source>%1 managed</source>
        <translation>%1 المُدار</translation>
    </message>
    <message id="Moon calculation">
        <source>Moon calculation</source>
        <translation>حساب القمر</translation>
    </message>
    <message id="Day adjustment">
        <source>Day adjustment</source>
        <translation>تعديل اليوم</translation>
    </message>
    <message id="Hijri date changes">
        <source>Hijri date changes</source>
        <translation>يتغيّر التاريخ الهجري</translation>
    </message>
    <message id="At midnight">
        <source>At midnight</source>
        <translation>عند منتصف الليل</translation>
    </message>
    <message id="After sunset">
        <source>After sunset</source>
        <translation>بعد الغروب</translation>
    </message>
    <message id="Notifications">
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message id="Prayer reminders">
        <source>Prayer reminders</source>
        <translation>تذكيرات الصلاة</translation>
    </message>
    <message id="Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.">
        <source>Your desktop isn't showing notifications from Vesk Redav. Turn them on in your desktop's settings › Notifications.</source>
        <translation>لا يعرض سطح المكتب إشعارات Vesk Redav. فعّلها من إعدادات سطح المكتب › الإشعارات.</translation>
    </message>
    <message id="Send test notification">
        <source>Send test notification</source>
        <translation>أرسل إشعارًا تجريبيًا</translation>
    </message>
    <message id="Sound">
        <source>Sound</source>
        <translation>الصوت</translation>
    </message>
    <message id="Prayer notifications?">
        <source>Prayer notifications?</source>
        <translation>إشعارات الصلاة؟</translation>
    </message>
    <message id="Turn On Notifications">
        <source>Turn On Notifications</source>
        <translation>فعّل الإشعارات</translation>
    </message>
    <message id="Not Now">
        <source>Not Now</source>
        <translation>ليس الآن</translation>
    </message>
    <message id="Decrease">
        <source>Decrease</source>
        <translation>إنقاص</translation>
    </message>
    <message id="Increase">
        <source>Increase</source>
        <translation>زيادة</translation>
    </message>
    <message id="Couldn&#x27;t find your location. Check Location Services, or enter it manually.">
        <source>Couldn't find your location. Check Location Services, or enter it manually.</source>
        <translation>تعذّر العثور على موقعك. تحقّق من خدمات الموقع، أو أدخله يدويًا.</translation>
    </message>
    <message id="Previous month">
        <source>Previous month</source>
        <translation>الشهر السابق</translation>
    </message>
    <message id="Next month">
        <source>Next month</source>
        <translation>الشهر التالي</translation>
    </message>
    <message id="Select">
        <source>Select</source>
        <translation>اختيار</translation>
    </message>
    <message id="Mark what you completed with this prayer.">
        <source>Mark what you completed with this prayer.</source>
        <translation>حدّد ما أتممته مع هذه الصلاة.</translation>
    </message>
    <message id="More information">
        <source>More information</source>
        <translation>مزيد من المعلومات</translation>
    </message>
    <message id="Couldn&apos;t save this tick. Try again.">
        <source>Couldn&apos;t save this tick. Try again.</source>
        <translation>تعذّر حفظ هذه العلامة. حاول مرة أخرى.</translation>
    </message>
    <message id="Translation">
        <source>Translation</source>
        <translation>الترجمة</translation>
    </message>
    <message id="Create Custom Habit">
        <source>Create Custom Habit</source>
        <translation>إنشاء عادة مخصّصة</translation>
    </message>
    <message id="All habits added!">
        <source>All habits added!</source>
        <translation>أُضيفت كل العادات!</translation>
    </message>
    <message id="You&apos;ve added all available habits to your tracker.">
        <source>You&apos;ve added all available habits to your tracker.</source>
        <translation>أضفت كل العادات المتاحة إلى متتبّعك.</translation>
    </message>
    <message id="Couldn&apos;t add the habit. Try again.">
        <source>Couldn&apos;t add the habit. Try again.</source>
        <translation>تعذّرت إضافة العادة. حاول مرة أخرى.</translation>
    </message>
    <message id="Habit name">
        <source>Habit name</source>
        <translation>اسم العادة</translation>
    </message>
    <message id="Create">
        <source>Create</source>
        <translation>إنشاء</translation>
    </message>
    <message id="Couldn&apos;t save your habit. Try again.">
        <source>Couldn&apos;t save your habit. Try again.</source>
        <translation>تعذّر حفظ عادتك. حاول مرة أخرى.</translation>
    </message>
    <message id="Daily Goals">
        <source>Daily Goals</source>
        <translation>الأهداف اليومية</translation>
    </message>
    <message id="Ready to start your day?">
        <source>Ready to start your day?</source>
        <translation>هل أنت مستعد لبدء يومك؟</translation>
    </message>
    <message id="Tap to begin">
        <source>Tap to begin</source>
        <translation>انقر للبدء</translation>
    </message>
    <message id="MashaAllah! All done!">
        <source>MashaAllah! All done!</source>
        <translation>ما شاء الله! أتممت كل شيء!</translation>
    </message>
    <message id="Perfect day! ⭐">
        <source>Perfect day! ⭐</source>
        <translation>يوم مثالي! ⭐</translation>
    </message>
    <message id="Almost there!">
        <source>Almost there!</source>
        <translation>اقتربت!</translation>
    </message>
    <message id="Just a little more! 🏆">
        <source>Just a little more! 🏆</source>
        <translation>القليل بعد! 🏆</translation>
    </message>
    <message id="You&apos;re doing great today!">
        <source>You&apos;re doing great today!</source>
        <translation>أداؤك رائع اليوم!</translation>
    </message>
    <message id="Keep it up! 🔥">
        <source>Keep it up! 🔥</source>
        <translation>واصل! 🔥</translation>
    </message>
    <message id="Making progress!">
        <source>Making progress!</source>
        <translation>أنت تتقدّم!</translation>
    </message>
    <message id="You&apos;re building momentum! 🌟">
        <source>You&apos;re building momentum! 🌟</source>
        <translation>أنت تكتسب زخمًا! 🌟</translation>
    </message>
    <message id="Good start!">
        <source>Good start!</source>
        <translation>بداية جيدة!</translation>
    </message>
    <message id="Keep going! 💪">
        <source>Keep going! 💪</source>
        <translation>استمر! 💪</translation>
    </message>
    <message id="category.prayers">
        <source>category.prayers</source>
        <translation>الصلوات</translation>
    </message>
    <message id="category.spiritual_growth">
        <source>category.spiritual_growth</source>
        <translation>النمو الروحي</translation>
    </message>
    <message id="category.kindness">
        <source>category.kindness</source>
        <translation>اللطف والإحسان</translation>
    </message>
    <message id="category.family_relationships">
        <source>category.family_relationships</source>
        <translation>الأسرة والعلاقات</translation>
    </message>
    <message id="category.personal_development">
        <source>category.personal_development</source>
        <translation>التطوير الشخصي</translation>
    </message>
    <message id="category.health_wellness">
        <source>category.health_wellness</source>
        <translation>الصحة والعافية</translation>
    </message>
    <message id="category.productivity">
        <source>category.productivity</source>
        <translation>الإنتاجية</translation>
    </message>
    <message id="category.voluntary_worship">
        <source>category.voluntary_worship</source>
        <translation>العبادات التطوعية</translation>
    </message>
    <message id="habit.fajr_prayer">
        <source>habit.fajr_prayer</source>
        <translation>الفجر</translation>
    </message>
    <message id="habit.dhuhr_prayer">
        <source>habit.dhuhr_prayer</source>
        <translation>الظهر</translation>
    </message>
    <message id="habit.asr_prayer">
        <source>habit.asr_prayer</source>
        <translation>العصر</translation>
    </message>
    <message id="habit.maghrib_prayer">
        <source>habit.maghrib_prayer</source>
        <translation>المغرب</translation>
    </message>
    <message id="habit.ishaa_prayer">
        <source>habit.ishaa_prayer</source>
        <translation>العشاء</translation>
    </message>
    <message id="habit.morning_adhkar">
        <source>habit.morning_adhkar</source>
        <translation>أذكار الصباح</translation>
    </message>
    <message id="habit.evening_adhkar">
        <source>habit.evening_adhkar</source>
        <translation>أذكار المساء</translation>
    </message>
    <message id="habit.read_quran">
        <source>habit.read_quran</source>
        <translation>قراءة القرآن</translation>
    </message>
    <message id="habit.dua_for_others">
        <source>habit.dua_for_others</source>
        <translation>الدعاء للآخرين</translation>
    </message>
    <message id="habit.seek_forgiveness">
        <source>habit.seek_forgiveness</source>
        <translation>الاستغفار</translation>
    </message>
    <message id="habit.reflect_on_actions">
        <source>habit.reflect_on_actions</source>
        <translation>محاسبة النفس</translation>
    </message>
    <message id="habit.practice_gratitude">
        <source>habit.practice_gratitude</source>
        <translation>شكر النعم</translation>
    </message>
    <message id="habit.smile_at_someone">
        <source>habit.smile_at_someone</source>
        <translation>الابتسامة في وجه الآخرين</translation>
    </message>
    <message id="habit.household_chores">
        <source>habit.household_chores</source>
        <translation>المساعدة في أعمال المنزل</translation>
    </message>
    <message id="habit.feed_the_hungry">
        <source>habit.feed_the_hungry</source>
        <translation>إطعام الجائع</translation>
    </message>
    <message id="habit.give_charity">
        <source>habit.give_charity</source>
        <translation>التصدّق</translation>
    </message>
    <message id="habit.check_on_elderly">
        <source>habit.check_on_elderly</source>
        <translation>تفقّد كبار السن</translation>
    </message>
    <message id="habit.remove_harm_from_path">
        <source>habit.remove_harm_from_path</source>
        <translation>إماطة الأذى عن الطريق</translation>
    </message>
    <message id="habit.time_with_parents">
        <source>habit.time_with_parents</source>
        <translation>قضاء الوقت مع الوالدين</translation>
    </message>
    <message id="habit.play_with_children">
        <source>habit.play_with_children</source>
        <translation>اللعب مع الأطفال</translation>
    </message>
    <message id="habit.express_love_spouse">
        <source>habit.express_love_spouse</source>
        <translation>التعبير عن المحبة لشريك الحياة</translation>
    </message>
    <message id="habit.call_distant_relatives">
        <source>habit.call_distant_relatives</source>
        <translation>الاتصال بالأقارب البعيدين</translation>
    </message>
    <message id="habit.resolve_conflicts">
        <source>habit.resolve_conflicts</source>
        <translation>حلّ الخلافات</translation>
    </message>
    <message id="habit.learn_something_new">
        <source>habit.learn_something_new</source>
        <translation>تعلّم شيء جديد</translation>
    </message>
    <message id="habit.read_beneficial_book">
        <source>habit.read_beneficial_book</source>
        <translation>قراءة كتاب نافع</translation>
    </message>
    <message id="habit.practice_a_skill">
        <source>habit.practice_a_skill</source>
        <translation>التدرّب على مهارة</translation>
    </message>
    <message id="habit.set_daily_goals">
        <source>habit.set_daily_goals</source>
        <translation>تحديد الأهداف اليومية</translation>
    </message>
    <message id="habit.journal_thoughts">
        <source>habit.journal_thoughts</source>
        <translation>تدوين الأفكار</translation>
    </message>
    <message id="habit.organize_workspace">
        <source>habit.organize_workspace</source>
        <translation>ترتيب مكان العمل</translation>
    </message>
    <message id="habit.morning_stretches">
        <source>habit.morning_stretches</source>
        <translation>تمارين التمدّد الصباحية</translation>
    </message>
    <message id="habit.drink_water">
        <source>habit.drink_water</source>
        <translation>شرب الماء</translation>
    </message>
    <message id="habit.eat_healthy_meals">
        <source>habit.eat_healthy_meals</source>
        <translation>تناول وجبات صحية</translation>
    </message>
    <message id="habit.take_short_walk">
        <source>habit.take_short_walk</source>
        <translation>المشي قليلًا</translation>
    </message>
    <message id="habit.sleep_early">
        <source>habit.sleep_early</source>
        <translation>النوم مبكرًا</translation>
    </message>
    <message id="habit.maintain_good_posture">
        <source>habit.maintain_good_posture</source>
        <translation>الحفاظ على وضعية جلوس سليمة</translation>
    </message>
    <message id="habit.plan_tomorrow_today">
        <source>habit.plan_tomorrow_today</source>
        <translation>التخطيط للغد اليوم</translation>
    </message>
    <message id="habit.deep_focus_work">
        <source>habit.deep_focus_work</source>
        <translation>العمل بتركيز عميق</translation>
    </message>
    <message id="habit.limit_phone_distractions">
        <source>habit.limit_phone_distractions</source>
        <translation>الحدّ من مشتّتات الهاتف</translation>
    </message>
    <message id="habit.complete_priority_task">
        <source>habit.complete_priority_task</source>
        <translation>إنجاز مهمة ذات أولوية</translation>
    </message>
    <message id="habit.review_daily_progress">
        <source>habit.review_daily_progress</source>
        <translation>مراجعة التقدّم اليومي</translation>
    </message>
    <message id="habit.take_productive_break">
        <source>habit.take_productive_break</source>
        <translation>أخذ استراحة مفيدة</translation>
    </message>
    <message id="habit.pray_duha">
        <source>habit.pray_duha</source>
        <translation>صلاة الضحى</translation>
    </message>
    <message id="habit.pray_tahajjud">
        <source>habit.pray_tahajjud</source>
        <translation>صلاة التهجد</translation>
    </message>
    <message id="habit.pray_witr">
        <source>habit.pray_witr</source>
        <translation>صلاة الوتر</translation>
    </message>
    <message id="habit.fast_monday_thursday">
        <source>habit.fast_monday_thursday</source>
        <translation>صيام الاثنين والخميس</translation>
    </message>
    <message id="habit.recite_daily_wird">
        <source>habit.recite_daily_wird</source>
        <translation>قراءة الورد اليومي</translation>
    </message>
    <message id="progress.yesterday">
        <source>progress.yesterday</source>
        <translation>تقدّم الأمس</translation>
    </message>
    <message id="progress.date">
        <source>progress.date</source>
        <translation>تقدّم %1</translation>
    </message>
    <message id="Prayed in the Masjid">
        <source>Prayed in the Masjid</source>
        <translation>صلّيت في المسجد</translation>
    </message>
    <message id="Prayed Adhkar after Salah">
        <source>Prayed Adhkar after Salah</source>
        <translation>قلت أذكار ما بعد الصلاة</translation>
    </message>
    <message id="Recited Ayatul Kursi">
        <source>Recited Ayatul Kursi</source>
        <translation>قرأت آية الكرسي</translation>
    </message>
    <message id="Masjid">
        <source>Masjid</source>
        <translation>المسجد</translation>
    </message>
    <message id="Adhkar">
        <source>Adhkar</source>
        <translation>الأذكار</translation>
    </message>
    <message id="Ayatul Kursi">
        <source>Ayatul Kursi</source>
        <translation>آية الكرسي</translation>
    </message>
    <message id="The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone.">
        <source>The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone.</source>
        <translation>صلاة الجماعة أفضل من صلاة الفذّ بسبع وعشرين درجة.</translation>
    </message>
    <message id="Sahih al-Bukhari 645, Sahih Muslim 650">
        <source>Sahih al-Bukhari 645, Sahih Muslim 650</source>
        <translation>صحيح البخاري 645، صحيح مسلم 650</translation>
    </message>
    <message id="Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in Paradise every time he goes in the morning or in the evening.">
        <source>Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in Paradise every time he goes in the morning or in the evening.</source>
        <translation>من غدا إلى المسجد أو راح، أعدّ الله له نُزُلَه من الجنة كلما غدا أو راح.</translation>
    </message>
    <message id="Sahih al-Bukhari 662, Sahih Muslim 669">
        <source>Sahih al-Bukhari 662, Sahih Muslim 669</source>
        <translation>صحيح البخاري 662، صحيح مسلم 669</translation>
    </message>
    <message id="Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day of Resurrection.">
        <source>Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day of Resurrection.</source>
        <translation>بشّر المشّائين في الظُّلَم إلى المساجد بالنور التامّ يوم القيامة.</translation>
    </message>
    <message id="Sunan Abi Dawud 561">
        <source>Sunan Abi Dawud 561</source>
        <translation>سنن أبي داود 561</translation>
    </message>
    <message id="These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as well as other hadith books.">
        <source>These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as well as other hadith books.</source>
        <translation>هذه الأذكار ثابتة في السنة النبوية الصحيحة، ورواها الإمام مسلم في صحيحه وغيره من كتب الحديث.</translation>
    </message>
    <message id="Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on the earth. Who is it that can intercede with Him except by His permission? He knows what is [presently] before them and what will be after them, and they encompass not a thing of His knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their preservation tires Him not. And He is the Most High, the Most Great.">
        <source>Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on the earth. Who is it that can intercede with Him except by His permission? He knows what is [presently] before them and what will be after them, and they encompass not a thing of His knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their preservation tires Him not. And He is the Most High, the Most Great.</source>
        <translation>الله لا إله إلا هو الحي القيوم، لا تأخذه سنة ولا نوم، له ما في السماوات وما في الأرض، من ذا الذي يشفع عنده إلا بإذنه، يعلم ما بين أيديهم وما خلفهم، ولا يحيطون بشيء من علمه إلا بما شاء، وسع كرسيه السماوات والأرض، ولا يئوده حفظهما، وهو العلي العظيم.</translation>
    </message>
    <message id="Surah Al-Baqarah (2:255)">
        <source>Surah Al-Baqarah (2:255)</source>
        <translation>سورة البقرة (2:255)</translation>
    </message>
    <message id="Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering Paradise except death.">
        <source>Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering Paradise except death.</source>
        <translation>من قرأ آية الكرسي دبر كل صلاة مكتوبة لم يمنعه من دخول الجنة إلا أن يموت.</translation>
    </message>
    <message id="As-Sunan al-Kubra of an-Nasa&apos;i, authenticated by al-Albani">
        <source>As-Sunan al-Kubra of an-Nasa&apos;i, authenticated by al-Albani</source>
        <translation>السنن الكبرى للنسائي، وصحّحه الألباني</translation>
    </message>
    <message id="My Habits">
        <source>My Habits</source>
        <translation>عاداتي</translation>
    </message>
    <message id="Couldn&apos;t save your change. Try again.">
        <source>Couldn&apos;t save your change. Try again.</source>
        <translation>تعذّر حفظ التغيير. حاول مرة أخرى.</translation>
    </message>
    <message id="Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.">
        <source>Your habits were saved by a newer version of Vesk Redav and are kept as they are. Update the app to see and track them.</source>
        <translation>حُفظت عاداتك بإصدار أحدث من Vesk Redav وهي محفوظة كما هي. حدّث التطبيق لتراها وتتابعها.</translation>
    </message>
    <message id="Add habits to see reports">
        <source>Add habits to see reports</source>
        <translation>أضف عادات لترى التقارير</translation>
    </message>
    <message id="report_period.week">
        <source>Week</source>
        <translation>أسبوع</translation>
    </message>
    <message id="report_period.month">
        <source>Month</source>
        <translation>شهر</translation>
    </message>
    <message id="report_period.year">
        <source>Year</source>
        <translation>سنة</translation>
    </message>
    <message id="Met">
        <source>Met</source>
        <translation>المُنجز</translation>
    </message>
    <message id="Best Day">
        <source>Best Day</source>
        <translation>أفضل يوم</translation>
    </message>
    <message id="Total Done">
        <source>Total Done</source>
        <translation>إجمالي المُنجز</translation>
    </message>
    <message id="Best Streak">
        <source>Best Streak</source>
        <translation>أطول سلسلة</translation>
    </message>
    <message id="Best">
        <source>Best</source>
        <translation>الأفضل</translation>
    </message>
    <message id="PERFECT">
        <source>PERFECT</source>
        <translation>مثالي</translation>
    </message>
    <message id="%lld%">
        <source>%lld%</source>
        <translation>%lld٪</translation>
    </message>
    <message id="Prayed in&#10;the Masjid">
        <source>Prayed in
the Masjid</source>
        <translation>صلّى في
المسجد</translation>
    </message>
    <message id="Prayed Adhkar&#10;after Salah">
        <source>Prayed Adhkar
after Salah</source>
        <translation>أذكار
بعد الصلاة</translation>
    </message>
    <message id="Recited&#10;Ayatul Kursi">
        <source>Recited
Ayatul Kursi</source>
        <translation>قرأ
آية الكرسي</translation>
    </message>
    <message id="calendar.days_count">
        <source>%lld days</source>
        <translation>%lld يومًا</translation>
    </message>
    <message id="progress.done_left">
        <source>%lld Done / %lld Left</source>
        <translation>%lld منجزة / %lld متبقية</translation>
    </message>
    <message id="This is a mandatory habit">
        <source>This is a mandatory habit</source>
        <translation>هذه عادة إلزامية</translation>
    </message>
    <message id="Delete Habit">
        <source>Delete Habit</source>
        <translation>حذف العادة</translation>
    </message>
    <message id="Are you sure you want to remove &quot;%@&quot;? All progress will be lost.">
        <source>Are you sure you want to remove &quot;%@&quot;? All progress will be lost.</source>
        <translation>هل أنت متأكد أنك تريد إزالة &quot;%@&quot;؟ سيضيع كل التقدم.</translation>
    </message>
</context>
</TS>
