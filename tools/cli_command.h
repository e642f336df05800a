#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace tamsorel::cli {

// One sub-command of the installer's tool. `run` gets the arguments after
// the sub-command's name and returns the process exit code.
struct Command {
    QString name;
    QString arguments; // shown in the usage line, e.g. "FILE"
    QString summary;
    std::function<int(const QStringList &arguments, QTextStream &out, QTextStream &err)> run;
};

// Dispatches `arguments` (without the program name) to a command; handles
// "--help", "help" and "--version". Usage errors exit with 2.
int dispatch(const QList<Command> &commands, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace tamsorel::cli
