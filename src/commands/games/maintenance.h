#pragma once
// Looking after the tables as a whole.

namespace zunt {

class Session;

// "Упаковка и РеИндексация Базы Данных"
void PackAndReindex(Session& session);
// "Удалить ВСЕ из Базы Данных"; the option catalogue stays.
void DeleteEverything(Session& session);

}  // namespace zunt
