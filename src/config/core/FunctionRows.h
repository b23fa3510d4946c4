// The 24 rows of the programmable functions window as it is designed: the panel and check box
// of function n and the caption it has until a profile or a model gives it another.
#pragma once

#include "config/core/CheckBoxRow.h"
#include "config/core/FunctionsChain.h"

#include <QString>
#include <array>

namespace zrt::config {

inline constexpr std::array<CheckBoxRow, FunctionCount> FunctionRows{{
    {"DBCheckBoxEh1", "  0. Автоматичен режим"},
    {"DBCheckBoxEh2", "  1. Автоматично Презаключване"},
    {"DBCheckBoxEh3", "  2. Входно Звънче"},
    {"DBCheckBoxEh4", "  3. Изход Статус от врата"},
    {"DBCheckBoxEh5", "  4. Уникален Мастер Ключ"},
    {"DBCheckBoxEh6", "  5. Зумер при оставена отв. врата"},
    {"DBCheckBoxEh7", "  6. Аларма при оставена отв. врата"},
    {"DBCheckBoxEh8", "  7. Зумер при разбиване на врата"},
    {"DBCheckBoxEh9", "  8. Аларма при разбиване на  врата"},
    {"DBCheckBoxEh10", "  9. Зумер при външно орключване"},
    {"DBCheckBoxEh11", "10. Аларма при външно отключване"},
    {"DBCheckBoxEh12", "11. Зумер при проблемна операция"},
    {"DBCheckBoxEh13", "12. Изключени входове за положение"},
    {"CheckBox1", "13. Следене на врата"},
    {"CheckBox2", "14. Управление на врата"},
    {"CheckBox3", "15. Мастер ключ само за програмиране"},
    {"CheckBox4", "16. Поддържащо отключване (IMB)"},
    {"CheckBox5", "17. Ключа само отключва"},
    {"CheckBox6", "18. Индик. при закл. брава и отв. врата"},
    {"CheckBox7", "19. Управл. на светл. сигна.(закл/токл)"},
    {"CheckBox8", "20. Функция 20"},
    {"CheckBox9", "21. Функция 21"},
    {"CheckBox10", "22. Функция 22"},
    {"CheckBox11", "23. Функция 23"},
}};

// "Panel_P00" … "Panel_P23", the names by which a profile finds the rows.
inline QString FunctionPanelName(int n) {
    return QStringLiteral("Panel_P%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace zrt::config
