/*
 * Packs a report into the export folder and hands the archive over for mailing, either to the
 * team's addresses or to one typed in. Both commands meet in Forward, which calls PackReport and
 * mails only when that returns a path. ZIP is packed within the program, while ARJ and RAR need an
 * outside archiver.
 */
#include "commands/reports/report_forwarding.h"

#include <QFile>
#include <QFileInfo>

#include "app/case_paths.h"
#include "app/launch.h"
#include "app/text_routines.h"
#include "commands/session/session.h"
#include "orders/mail_handoff.h"
#include "reports/archive_files.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

constexpr int kPackTimeoutMs = 2 * 60 * 1000;

struct Packer {
  QString program;     // found on PATH
  QString shownName;   // as the messages name it
  QStringList arguments;
  QString extension;
};

void Forward(Session& s, const QString& address, const QString& report) {
  const auto packed = PackReport(s, report);
  if (!packed) {
    s.dialogs.Message(QStringLiteral("Не удачная архивация отчета : ") + report);
    return;
  }
  ForwardReport(s.desktop, s.dialogs, s.locale, s.clock, address, *packed, s.Game(), s.Race());
}

}  // namespace

// The path is resolved first for the file check and packing, but the message shows it as the
// caller gave it.
std::optional<QString> PackReport(Session& s, const QString& reportPath) {
  const QString report = ResolveCasePath(reportPath);
  if (reportPath.isEmpty() || !QFileInfo(report).isFile()) {
    s.dialogs.Message(QStringLiteral("Отчет не найден : ") + reportPath);
    return std::nullopt;
  }
  // Zero and negative settings both mean ARJ, so -1 packs as 0 does.
  const int archiver = s.options.reportArchiver <= 0 ? kArjArchiver : s.options.reportArchiver;
  if (archiver > kZipArchiver) return std::nullopt;
  const QFileInfo info(report);
  const QString extension = archiver == kArjArchiver ? QStringLiteral(".ARJ")
                            : archiver == kRarArchiver ? QStringLiteral(".RAR")
                                                       : QStringLiteral(".ZIP");
  // Only the last suffix is replaced: "a.b.rep" packed as ZIP becomes "a.b.ZIP".
  const QString packed = s.workspace.ProgramSubFolder(kExportFolder) + info.completeBaseName() + extension;
  // The "a" command adds to an existing archive, so an old one left here would keep its earlier
  // contents in the mail.
  if (QFile::exists(packed)) QFile::remove(packed);
  if (archiver == kZipArchiver) {
    PackZip(report, packed);
    return packed;
  }
  const bool arj = archiver == kArjArchiver;
  const QString name = arj ? QStringLiteral("arj") : QStringLiteral("rar");
  const QString program = s.desktop.FindProgram(name);
  if (program.isEmpty()) {
    s.dialogs.Message(QStringLiteral("Архиватор не найден : ") + (arj ? QStringLiteral("arj.exe") : QStringLiteral("rar32.exe")));
    return std::nullopt;
  }
  // Both switches leave folder paths out of the archive, so the recipient unpacks just the report
  // file.
  const QStringList arguments{QStringLiteral("a"), arj ? QStringLiteral("-e") : QStringLiteral("-ep"), packed, report};
  BusyGuard busy(s.dialogs);
  QString output;
  const int code = s.desktop.RunProgram(program, arguments, s.workspace.ProgramFolder(), kPackTimeoutMs, &output);
  // Negative codes stand for a failed launch, and positive ones come from the archiver itself.
  if (code < 0) {
    ShowLaunchError(s.dialogs, CommandLineText(name, arguments), kLaunchFailed);
    return std::nullopt;
  }
  if (code != 0) {
    // The archiver ran and failed: its own exit code, not a launch code.
    s.dialogs.Sound(Dialogs::Beep::Error);
    s.dialogs.ErrorBox(QStringLiteral("Ошибка упаковки : ") + CommandLineText(name, arguments) +
                       QStringLiteral("  (КодВозврата=") + QString::number(code) + u')');
    return std::nullopt;
  }
  return packed;
}

// No selection check here: an empty report path is refused by PackReport with its message.
void SendReportToTeam(Session& s) {
  const QString team = TrimCopy(s.teamEmailList);
  if (team.isEmpty()) {
    s.dialogs.Message(QStringLiteral("Состав команды неизвестен. Перейдите на вкладку Team ..."));
    return;
  }
  Forward(s, team, SelectedReportPath(s));
}

void SendReportToAddress(Session& s) {
  // Checked before the prompt, so no address is asked for when there is nothing to send.
  const QString report = SelectedReportPath(s);
  if (report.isEmpty()) return;
  const auto answer = s.dialogs.Input(QStringLiteral("Отправить отчет"), QStringLiteral("Введите e-mail :"), QString());
  if (!answer || IsBlank(*answer)) return;
  Forward(s, TrimCopy(*answer), report);
}

}  // namespace zunt
