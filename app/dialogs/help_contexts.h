// The help context numbers of the program's controls, all in one place.
// app/help/contexts.txt leads each number to its page; a test holds the two
// together.
#pragma once

namespace tessarin {

enum HelpContext : int {
    kNoHelpContext = 0,
    // The main window and its dialogs' common buttons.
    kMainWindowContext = 1,
    kOkButtonContext = 1,
    kCancelButtonContext = 2,
    kCloseButtonContext = 4,
    kHelpButtonContext = 5,
    // Find: its search button, as "Поиск" and as "Заново".
    kFindButtonContext = 10,
    kFindAgainButtonContext = 11,
    // The task wizard: "Далее >>", "Назад <<", the lists of steps 1 and 2.
    kForwardButtonContext = 48,
    kBackButtonContext = 49,
    kTaskFormulasContext = 50,
    kTaskLinksContext = 51,
    // The formulas tab.
    kSourceGridContext = 52,
    kResultGridContext = 53,
    // The parameters dialog.
    kUserModeContext = 55,
    kReportModeContext = 56,
    // The lists of the tabs.
    kObjectsListContext = 57,
    kQuantityListContext = 58,
    kQuantityEditButtonContext = 59,
    kUnitsGridContext = 60,
    kConstantsGridContext = 61,
    kCloseEditorContext = 62,
    kQuantityEditorGridContext = 63,
    kTabsContext = 64,
    // The protocol window.
    kProtocolContext = 65,
    // The quantity, measure and composite-unit dialogs.
    kQuantityDialogContext = 90,
    kMeasureDialogContext = 91,
    kUnitsDialogContext = 92,
    // "Тип объекта", the choice of what "Создать..." makes inside a group.
    kObjectTypeContext = 93,
    // The file dialogs of "Подключить..." and "Добавить...".
    kBaseFileDialogContext = 1001,
};

// Every number above once, for checking against the help's table.
inline constexpr int kHelpContexts[] = {1,  2,  4,  5,  10, 11, 48, 49, 50, 51, 52, 53, 55, 56,
                                        57, 58, 59, 60, 61, 62, 63, 64, 65, 90, 91, 92, 93, 1001};

}  // namespace tessarin
