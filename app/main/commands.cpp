/*
 * Builds the command, menu, toolbar and popup tables once, and works out which commands are
 * enabled from a snapshot of the main form's state. The tables name commands by the first field of
 * commandTable's entries, and an empty name in a list stands between groups. computeCommandStates
 * sends page 0 to refreshFormulaTab and every other page to refreshGridTab. It then adds the page
 * 3 and add-base flags, so each call builds a fresh CommandStates from nothing but its input.
 */
#include "main/commands.h"

namespace tessarin {

// The function-local static is built once, on the first call, and the returned reference stays
// valid for the rest of the program. Entries with no fifth field leave the style to CommandInfo's
// own default.
const std::vector<CommandInfo> &commandTable() {
    static const std::vector<CommandInfo> table = {
        {"ExitAction", "&Выход", "Выход из программы", "Alt+F4"},
        {"LoadBaseAction", "&Подключить...", "Подключение новой базы данных", "F3"},
        {"AddBaseAction", "&Добавить...", "Добавить к текущей базе данные из другой базы", "Shift+F3"},
        {"StatisticAction", "&Статистика...", "Выдать количество объектов разного типа в базе", ""},
        {"CutAction", "&Вырезать", "Вырезать объект в буфер обмена", "Shift+Del"},
        {"CopyAction", "&Копировать", "Копировать объект в буфер обмена", "Ctrl+Ins"},
        {"PasteAction", "В&ставить", "Вставить объект из буфера обмена", "Shift+Ins"},
        {"FindAction", "&Поиск...", "Поиск объектов в базе данных", "F7"},
        {"ToolBarAction", "П&анель кнопок", "Показывает/скрывает панель кнопок", "", CommandStyle::Check},
        {"StatusAction", "&Панель статуса", "Показывает/скрывает панель строку статуса", "",
         CommandStyle::Check},
        {"FormulaAction", "&Расчётные формулы", "Вкладка с формулами и комплексами", "", CommandStyle::Radio},
        {"MeasureAction", "&Единицы измерения", "Вкладка с величинами и единицами", "", CommandStyle::Radio},
        {"ConstantsAction", "&Константы", "Вкладка с константами", "", CommandStyle::Radio},
        {"NewAction", "&Создать...", "Создать новый объект в базе данных", "Ins"},
        {"DoubleAction", "&Дублировать...", "Создать копированием новый объект", "Shift+Ins"},
        {"ChangeAction", "&Изменить...", "Изменить свойства выбранного объекта", "Shift+Return"},
        {"DeleteAction", "&Удалить", "Удалить данный объект из базы", "Ctrl+Del"},
        {"CalcAction", "&Расчёт", "Вычислить по данным значениям", "F9"},
        {"ReportAction", "&Протокол", "Протокол последнего расчёта", ""},
        {"TaskAction", "&Решение задач...", "Решить задачу", "Shift+F9"},
        {"QuantityEditAction", "Р&едактор величин", "Вызвать редактор величин", ""},
        {"CalculatorAction", "&Калькулятор...", "Универсальный калькулятор", "Ctrl+F9"},
        {"ParamsAction", "&Параметры...", "Настройка основных параметров программы", ""},
        {"HelpAction", "&Справка", "Справочная система программы", ""},
        {"ContextAction", "&Контекстная справка", "Контекстная справка", "Alt+F1"},
        {"AboutAction", "&О программе...", "Сведения о программе", ""},
    };
    return table;
}

// Each menu holds a caption, a hint and the command names in menu order. Two menus have an empty
// hint.
const std::vector<MenuInfo> &mainMenuTable() {
    static const std::vector<MenuInfo> table = {
        {"&База",
         "Операции с базой данных",
         {"LoadBaseAction", "AddBaseAction", "", "StatisticAction", "", "ExitAction"}},
        {"&Правка",
         "Различные операции с объектами",
         {"CutAction", "CopyAction", "PasteAction", "", "FindAction"}},
        {"&Вид",
         "Настройки интерфейса программы",
         {"ToolBarAction", "StatusAction", "", "FormulaAction", "MeasureAction", "ConstantsAction"}},
        {"&Действия",
         "",
         {"NewAction", "DoubleAction", "ChangeAction", "DeleteAction", "", "CalcAction", "ReportAction"}},
        {"&Средства", "Различные инструменты", {"TaskAction", "QuantityEditAction", "CalculatorAction"}},
        {"С&ервис", "", {"ParamsAction"}},
        {"&?", "Справочная система", {"HelpAction", "ContextAction", "", "AboutAction"}},
    };
    return table;
}

// Toolbar order mirrors the Actions and Edit menus, with empty entries between the groups.
const std::vector<const char *> &toolBarTable() {
    static const std::vector<const char *> table = {"NewAction",
                                                    "DoubleAction",
                                                    "ChangeAction",
                                                    "DeleteAction",
                                                    "",
                                                    "CalcAction",
                                                    "ReportAction",
                                                    "",
                                                    "CutAction",
                                                    "CopyAction",
                                                    "PasteAction",
                                                    "",
                                                    "FindAction",
                                                    "",
                                                    "TaskAction",
                                                    "QuantityEditAction",
                                                    "CalculatorAction",
                                                    "",
                                                    "ContextAction"};
    return table;
}

// The popup offers only object commands that act on an existing object, so it has no New or Paste.
const std::vector<const char *> &popupMenuTable() {
    static const std::vector<const char *> table = {"DoubleAction", "ChangeAction", "DeleteAction", "",
                                                    "CutAction",    "CopyAction"};
    return table;
}

namespace {

void refreshGridTab(const CommandInputs &in, CommandStates &out) {
    // Indexed by in.page, so this function expects a page from 1 to 3. Index 0 belongs to the
    // formulas tab, which refreshFormulaTab handles instead.
    static constexpr ObjectKind kindOfTab[4] = {okNone, okMeasure, okConstant, okQuantity};
    // Every command of these tabs that changes something changes the base.
    const bool writable = !in.readOnly;
    // On page 1 a new object needs a chosen quantity, so page 1 with nothing selected leaves New
    // disabled. Pages 2 and 3 need only a writable base.
    out.newEnabled = writable && (in.page != 1 || in.quantitySelected);
    out.doubleEnabled = writable && in.gridHasRows;
    out.deleteEnabled = writable && in.gridHasRows;
    out.changeEnabled = writable && !in.userMode && in.gridHasRows;
    // Calc converts unit values, so it exists only on page 1 and never uses the protocol. That is
    // why Report stays off on these tabs.
    out.calcEnabled = in.page == 1;
    out.reportEnabled = false;
    out.cutEnabled = writable && in.gridHasCurrentObject;
    out.copyEnabled = !in.userMode && in.gridHasCurrentObject;
    // Paste needs the clipboard to hold this tab's kind of object. For example, page 2 accepts
    // only okConstant.
    out.pasteEnabled = writable && !in.userMode && in.clipboardKind == kindOfTab[in.page];
}

// The objects list accepts a pasted object by the level being shown. The top level takes only
// groups, and a group takes any kind from okGroup to okFormula in enum order. A complex takes only
// formulas, and any other level falls through to false.
bool objectsPasteAllowed(const CommandInputs &in) {
    switch (in.levelKind) {
        case okNone:
            return in.clipboardKind == okGroup;
        case okGroup:
            return in.clipboardKind >= okGroup && in.clipboardKind <= okFormula;
        case okComplex:
            return in.clipboardKind == okFormula;
    }
    return false;
}

void refreshVariableButtons(const CommandInputs &in, CommandStates &out) {
    // With no objects, the button fields keep whatever CommandStates starts with.
    if (in.objectRows == 0) return;
    switch (in.currentKind) {
        case okComplex:
            // A complex may have several results, so moving to results needs only an editable
            // current source row.
            out.toResultEnabled = in.sourceRows > 0 && in.sourceCurrentEditable;
            out.toSourceEnabled = in.resultRows > 0;
            out.excludeEnabled = in.resultRows > 0;
            break;
        case okFormula:
            // A formula has exactly one result: it can gain one only when it has none, and give
            // one back only when it has one. Exclude never applies to a formula.
            out.toResultEnabled = in.resultRows == 0 && in.sourceCurrentEditable;
            out.toSourceEnabled = in.resultRows == 1;
            out.excludeEnabled = false;
            break;
        default:  // a group, or nothing the buttons apply to
            break;
    }
}

void refreshFormulaTab(const CommandInputs &in, CommandStates &out) {
    const bool objectsFocused = in.focus == FormulaFocus::Objects;
    const bool hasRows = in.objectRows > 0;
    // The commands on objects change the base; a variable's unit and its
    // value do not count as such.
    const bool writable = !in.readOnly;
    out.newEnabled = writable && objectsFocused;
    out.doubleEnabled = writable && hasRows && objectsFocused;
    out.deleteEnabled = writable && hasRows && objectsFocused;
    // With a variable list focused, Change edits that variable's unit, which does not count as a
    // change to the base. So readOnly and userMode are not checked here.
    if (in.focus == FormulaFocus::Source)
        out.changeEnabled = hasRows && in.sourceCurrentHasVariable;
    else if (in.focus == FormulaFocus::Result)
        out.changeEnabled = hasRows && in.resultCurrentHasVariable;
    else
        out.changeEnabled = writable && hasRows && !in.userMode;
    // Calc needs at least one variable to find.
    out.calcEnabled = in.resultRows > 0;
    out.reportEnabled = in.lastProtocol;
    const bool objectChosen = objectsFocused && in.objectsHaveCurrentObject;
    out.cutEnabled = writable && objectChosen;
    // Copy works on the chosen object outside user mode, or on the variable of the focused source
    // or result row even in user mode.
    out.copyEnabled = (!in.userMode && objectChosen) ||
                      (in.focus == FormulaFocus::Source && in.sourceCurrentHasVariable) ||
                      (in.focus == FormulaFocus::Result && in.resultCurrentHasVariable);
    // A value goes only into a row the user may type into: a constant's
    // row keeps the constant's value.
    out.pasteEnabled =
        (writable && !in.userMode && objectsFocused && objectsPasteAllowed(in)) ||
        (in.focus == FormulaFocus::Source && in.clipboardKind == okVariable && in.sourceCurrentEditable);
    // Entering a level is offered for groups and complexes; a formula has nothing below it.
    out.intoEnabled = hasRows && in.currentKind != okFormula;
    out.levelUpEnabled = in.levelKind != 0;
    out.topLevelEnabled = in.levelKind != 0;
    refreshVariableButtons(in, out);
}

}  // namespace

CommandStates computeCommandStates(const CommandInputs &in) {
    CommandStates out;
    // Commands that change objects are hidden, not just disabled, in user mode.
    out.changesVisible = !in.userMode;
    if (in.page == 0)
        refreshFormulaTab(in, out);
    else
        refreshGridTab(in, out);
    // Page 3 is editor-only, and there, as in a read-only base, another base cannot be added.
    out.editorOnly = in.page == 3;
    out.addBaseEnabled = !out.editorOnly && !in.readOnly;
    return out;
}

}  // namespace tessarin
