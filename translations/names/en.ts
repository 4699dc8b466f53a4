<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The names of the language codes, and of the keyboard actions of the settings dialog's
     Shortcuts tab, in English. en.ts keeps plural forms only (the texts are English already), but
     these sources are codes and identifiers, so their English names are kept here, by hand, and
     compiled into en.qm with it. -->
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Settings</name>
    <message>
        <source>en</source>
        <translation>English</translation>
    </message>
    <message>
        <source>ar</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>be</source>
        <translation>Belarusian</translation>
    </message>
    <message>
        <source>bg</source>
        <translation>Bulgarian</translation>
    </message>
    <message>
        <source>ca</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>cs</source>
        <translation>Czech</translation>
    </message>
    <message>
        <source>da</source>
        <translation>Danish</translation>
    </message>
    <message>
        <source>de</source>
        <translation>German</translation>
    </message>
    <message>
        <source>el</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>eo</source>
        <translation>Esperanto</translation>
    </message>
    <message>
        <source>es</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>et</source>
        <translation>Estonian</translation>
    </message>
    <message>
        <source>fi</source>
        <translation>Finnish</translation>
    </message>
    <message>
        <source>fr</source>
        <translation>French</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>Croatian</translation>
    </message>
    <message>
        <source>hu</source>
        <translation>Hungarian</translation>
    </message>
    <message>
        <source>is</source>
        <translation>Icelandic</translation>
    </message>
    <message>
        <source>it</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>iw</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>ko</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>lt</source>
        <translation>Lithuanian</translation>
    </message>
    <message>
        <source>lv</source>
        <translation>Latvian</translation>
    </message>
    <message>
        <source>mk</source>
        <translation>Macedonian</translation>
    </message>
    <message>
        <source>nl</source>
        <translation>Dutch</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Norwegian</translation>
    </message>
    <message>
        <source>pl</source>
        <translation>Polish</translation>
    </message>
    <message>
        <source>pt</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>ro</source>
        <translation>Romanian</translation>
    </message>
    <message>
        <source>ru</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>sh</source>
        <translation>Serbo-Croatian</translation>
    </message>
    <message>
        <source>sk</source>
        <translation>Slovak</translation>
    </message>
    <message>
        <source>sl</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>sq</source>
        <translation>Albanian</translation>
    </message>
    <message>
        <source>sr</source>
        <translation>Serbian</translation>
    </message>
    <message>
        <source>sv</source>
        <translation>Swedish</translation>
    </message>
    <message>
        <source>th</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>tr</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>uk</source>
        <translation>Ukrainian</translation>
    </message>
    <message>
        <source>vn</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>zh</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>No_Save_Close</source>
        <translation>Close Without Saving</translation>
    </message>
    <message>
        <source>Clipboard_Cur_RGB</source>
        <translation>Copy Current Color as RGB</translation>
    </message>
    <message>
        <source>Pick_Screen</source>
        <translation>Pick a Color from the Screen</translation>
    </message>
    <message>
        <source>Clipboard_Cur_HSV</source>
        <translation>Copy Current Color as HSV</translation>
    </message>
    <message>
        <source>Clipboard_Cur_Hec</source>
        <translation>Copy Current Color as Hex Code</translation>
    </message>
    <message>
        <source>Clipboard_All_RGB</source>
        <translation>Copy All Five Colors as RGB</translation>
    </message>
    <message>
        <source>Clipboard_All_HSV</source>
        <translation>Copy All Five Colors as HSV</translation>
    </message>
    <message>
        <source>Clipboard_All_Hec</source>
        <translation>Copy All Five Colors as Hex Codes</translation>
    </message>
    <message>
        <source>Clipboard_Set_RGB</source>
        <translation>Copy Colors of Board or Depot Cell as RGB</translation>
    </message>
    <message>
        <source>Clipboard_Set_HSV</source>
        <translation>Copy Colors of Board or Depot Cell as HSV</translation>
    </message>
    <message>
        <source>Clipboard_Set_Hec</source>
        <translation>Copy Colors of Board or Depot Cell as Hex Codes</translation>
    </message>
    <message>
        <source>Activate_Color_2</source>
        <translation>Activate First Color from Left</translation>
    </message>
    <message>
        <source>Activate_Color_1</source>
        <translation>Activate Second Color from Left</translation>
    </message>
    <message>
        <source>Activate_Color_0</source>
        <translation>Activate Main Color (Middle)</translation>
    </message>
    <message>
        <source>Activate_Color_3</source>
        <translation>Activate Fourth Color from Left</translation>
    </message>
    <message>
        <source>Activate_Color_4</source>
        <translation>Activate Fifth Color from Left</translation>
    </message>
    <message>
        <source>Move_Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Move_Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>Move_Left</source>
        <translation>Move Left</translation>
    </message>
    <message>
        <source>Move_Right</source>
        <translation>Move Right</translation>
    </message>
    <message>
        <source>Zoom_In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom_Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Reset_Home</source>
        <translation>Reset View</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Last Depot Page</translation>
    </message>
    <message>
        <source>PageUp</source>
        <translation>Previous Depot Page</translation>
    </message>
    <message>
        <source>PageDown</source>
        <translation>Next Depot Page</translation>
    </message>
    <message>
        <source>Delete_Ver</source>
        <translation>Delete After Asking</translation>
    </message>
    <message>
        <source>Show_Info</source>
        <translation>Show Details</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch Color Boxes</translation>
    </message>
    <message>
        <source>Show_Hide</source>
        <translation>Show or Hide Board Points</translation>
    </message>
    <message>
        <source>Gen_Clear</source>
        <translation>Make or Clear Fixed Board</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Win_On_Top</source>
        <translation>Keep Window on Top</translation>
    </message>
    <message>
        <source>Show_Hide_All</source>
        <translation>Show or Hide All Docks</translation>
    </message>
    <message>
        <source>Gen_Assit</source>
        <translation>Make or Clear Assistant Colors</translation>
    </message>
    <message>
        <source>Wheel_View</source>
        <translation>Wheel View</translation>
    </message>
    <message>
        <source>Image_View</source>
        <translation>Image View</translation>
    </message>
    <message>
        <source>Board_View</source>
        <translation>Board View</translation>
    </message>
    <message>
        <source>Depot_View</source>
        <translation>Depot View</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open Depot</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save Depot</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import Color Set</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export Color Set</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create Colors</translation>
    </message>
    <message>
        <source>Locate</source>
        <translation>Locate Colors</translation>
    </message>
    <message>
        <source>Derive</source>
        <translation>Derive Colors</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Attach Colors</translation>
    </message>
</context>
</TS>
