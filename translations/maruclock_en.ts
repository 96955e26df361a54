<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>タイマー%1(分)</source>
        <extracomment>The countdown scroll bar %1 (1 to 3), after its frame&apos;s caption.</extracomment>
        <translation>Countdown %1 (minutes)</translation>
    </message>
</context>
<context>
    <name>AlarmDialog</name>
    <message>
        <source>お時間です</source>
        <translation>It is time</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ClockPopupMenu</name>
    <message>
        <source>ポップアップ</source>
        <translation>Popup</translation>
    </message>
</context>
<context>
    <name>MenuModel</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>常に手前</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>%1分</source>
        <extracomment>A countdown of %1 minutes.</extracomment>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>ReadoutAccessibility</name>
    <message>
        <source>残り秒数</source>
        <translation>Seconds left</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>縁色</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>前景色</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>時針</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>分針</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>秒針</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>配色</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>タイマー(分)</source>
        <translation>Countdowns (minutes)</translation>
    </message>
    <message>
        <source>ダブルクリックかスペースキーで色を変更</source>
        <translation>Double-click or press Space to change the color</translation>
    </message>
    <message>
        <source>ダブルクリックかスペースキーでフォントを変更</source>
        <translation>Double-click or press Space to change the font</translation>
    </message>
    <message>
        <source>経過時の表示</source>
        <translation>Alarm text</translation>
    </message>
    <message>
        <source>ビープで時報</source>
        <translation>Hourly beep</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>StoredSettings</name>
    <message>
        <source>時間になりました</source>
        <translation>Time is up</translation>
    </message>
</context>
<context>
    <name>maruclock::CaptionBar</name>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
