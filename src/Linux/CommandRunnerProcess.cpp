/*
 * Runs one program with all its standard streams tied to the null device and blocks until it ends,
 * giving its exit code, or nothing if it couldn't start.
 */
#include "Linux/CommandRunnerProcess.h"

#include <QProcess>
#include <QStringList>

namespace vanto {

std::optional<int> CommandRunnerProcess::run(const std::string& program,
                                             const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    p.setProgram(QString::fromStdString(program));
    p.setArguments(list);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) return std::nullopt;
    // The administrator prompt waits for the user; nothing else here takes long.
    p.waitForFinished(-1);
    // A crashed program has no meaningful exit code, so 128 stands in for it.
    if (p.exitStatus() != QProcess::NormalExit) return 128;
    return p.exitCode();
}

} // namespace vanto
