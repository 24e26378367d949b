; The Velkaro installer for 64-bit Windows, compiled on Debian by makensis
; (scripts/windows/installer.sh passes the defines below). Its pages are the
; Modern UI's, standard Win32 dialogs that screen readers read like any other.
; /S installs silently with the default components, and the uninstaller takes
; /S too.
;   VERSION   the program's version (x.y.z)
;   FILES     an include of the File lines that install the packed folder
;   UNFILES   an include of the Delete and RMDir lines that take it away again
;   ICON      the program's icon (.ico), for the installer and uninstaller too
;   SIZE_KB   the installed size, as the programs list shows it
;   OUTFILE   the installer to write

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkaro"

Name "Velkaro"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velkaro"
; A second install goes where the first one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; Program Files and the machine's programs list need an administrator.
RequestExecutionLevel admin
BrandingText "Velkaro ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Velkaro"
VIAddVersionKey "CompanyName" "Brimholt"
VIAddVersionKey "FileDescription" "Velkaro setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Brimholt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Each component's name says what it is: no description box to reach.
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_TEXT "Velkaro is installed. Start it from the Start menu, or from the desktop if you kept its shortcut.$\r$\n$\r$\nPress Finish to close Setup."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; For every user of the machine: the Start menu and desktop shortcuts go to
; the shared folders, as the program goes to Program Files.
Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Velkaro (the game)" SectionGame
  SectionIn RO
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; Shortcuts start in the output folder: the install folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Velkaro.lnk" "$INSTDIR\Velkaro.exe" "" "$INSTDIR\Velkaro.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velkaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Brimholt"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Velkaro.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; On by default: many blind players start their programs from the desktop
; (Windows+D, the name's first letter, Enter). Space on the components page
; leaves it out.
Section "Desktop shortcut" SectionDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Velkaro.lnk" "$INSTDIR\Velkaro.exe" "" "$INSTDIR\Velkaro.exe" 0
SectionEnd

; Only what the installer put there is removed: a folder the player chose
; that holds other files keeps them.
Section "Uninstall"
  Delete "$SMPROGRAMS\Velkaro.lnk"
  Delete "$DESKTOP\Velkaro.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
