#pragma once
// Sending a report, packed, to the game's team or to an address.
#include <QString>
#include <optional>

namespace zunt {

class Session;

enum ReportArchiver : int { kArjArchiver = 0, kRarArchiver = 1, kZipArchiver = 2 };

// Packs the report into "!!Export" with the chosen archiver; the packed
// path, or nothing after a message.
std::optional<QString> PackReport(Session& session, const QString& report);

// "Отправить отчет команде"
void SendReportToTeam(Session& session);
// "Отправить отчет на адрес"
void SendReportToAddress(Session& session);

}  // namespace zunt
