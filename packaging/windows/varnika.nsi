; The setup of Varnika for Windows: the program folder under Program Files for every account, the screensaver
; made the installing user's own, its settings in the Start menu, and an uninstaller in Apps.
; scripts/package-windows-setup.sh makes it with makensis and defines: VERSION (0.1), VERSION_QUAD (0.1.0.0),
; PROGRAM (the program folder staged as the zip has it), LICENSE (the licence as text with CR LF), ICON and OUTFILE.

; A 64-bit installer, as the program is: its registry and its $PROGRAMFILES64 are the system's own, not the 32-bit
; views Windows would give a 32-bit one, and a 32-bit Windows, which could not run varnika.scr, refuses it at once.
Target amd64-unicode
; "setup" in the file's name is what users look for; the manifest asks for an administrator in any case, which is
; what Windows would guess from the name.
!pragma warning disable 9000
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnika"
!define DESKTOP_KEY "Control Panel\Desktop"
; SystemParametersInfo's SPI_SETSCREENSAVEACTIVE, written to the user's profile and announced to every window
; (SPIF_UPDATEINIFILE | SPIF_SENDCHANGE), as the Screen Saver settings do when a screensaver is chosen or none.
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_SAVE_AND_TELL 3

Name "Varnika"
OutFile "${OUTFILE}"
BrandingText "Varnika ${VERSION}"
; Per machine: one copy for every account of the computer, where no user may change it. The program keeps each
; user's statistics in their own %APPDATA%\Varnika when its folder is not theirs to write, as here; the
; screensaver itself is chosen per user (HKCU), for the account that runs the setup.
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\Varnika"
; A reinstall goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "Varnika"
VIAddVersionKey /LANG=1033 "CompanyName" "The Varnika developers"
VIAddVersionKey /LANG=1033 "FileDescription" "Varnika setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Varnika developers, MIT License"
VIAddVersionKey /LANG=1033 "OriginalFilename" "varnika-${VERSION}-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The language of the system's interface is chosen by itself, Russian or else English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString FinishText ${LANG_ENGLISH} "Varnika is now your screensaver. Set the wait in Windows' Screen Saver settings; its Settings button opens Varnika's own: the pace, the sound and the price. They are also in the Start menu under Varnika."
LangString FinishText ${LANG_RUSSIAN} "Varnika теперь ваша заставка. Интервал задаётся в параметрах заставки Windows; кнопка «Параметры» там открывает настройки самой Varnika: темп, звук и цену билета. Они есть и в меню «Пуск», пункт Varnika."

Section "Varnika"
  SetShellVarContext all

  SetOutPath "$INSTDIR"
  File /r /x mfz.dat "${PROGRAM}/*"
  ; A statistics file already here is kept: where the folder is writable, it is somebody's games.
  SetOutPath "$INSTDIR\setting"
  SetOverwrite off
  File "${PROGRAM}/setting/mfz.dat"
  SetOverwrite on
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The screensaver of the account that installs, named by its short path as the Screen Saver settings write it:
  ; Windows starts the value as a command line, and the short form has no spaces to split it at. Where the disk
  ; makes no short names, this is the long path, which is all there is.
  GetFullPathName /SHORT $0 "$INSTDIR\varnika.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_SAVE_AND_TELL})'

  ; The settings dialog in the Start menu, for every account.
  CreateShortCut "$SMPROGRAMS\Varnika.lnk" "$INSTDIR\varnika.scr" "/c" "$INSTDIR\varnika.scr" 0 SW_SHOWNORMAL "" \
    "Настройки заставки"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Varnika"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Varnika developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\varnika.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all

  ; The user's screensaver goes back to none only where it is this one, by either form of its path; the short
  ; form is asked for while the file is still there to have one.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$INSTDIR\varnika.scr"
  ${If} $0 != ""
  ${AndIf} $0 == $1
  ${OrIf} $0 == "$INSTDIR\varnika.scr"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_SAVE_AND_TELL})'
  ${EndIf}

  Delete "$SMPROGRAMS\Varnika.lnk"
  ; The program's own files and folders only: a folder chosen for it may hold others' files, which stay. The
  ; users' statistics in %APPDATA%\Varnika are theirs and stay too.
  Delete "$INSTDIR\varnika.scr"
  RMDir /r "$INSTDIR\setting"
  RMDir /r "$INSTDIR\Models"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
