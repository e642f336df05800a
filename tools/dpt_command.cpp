/*
 * Builds the "dpt" sub-command, which normalises a datapoint type name and decodes one telegram
 * payload with the panel's own functions. It needs exactly two arguments; otherwise it prints
 * usage and exits with 2. A payload that yields no value prints "no value", and the exit code is
 * still 0.
 */
#include "dpt_command.h"

#include "services/live/knx_datapoints.h"

namespace tamsorel::cli {

Command dptCommand()
{
    return {
        QStringLiteral("dpt"),
        QStringLiteral("DPT PAYLOAD"),
        QStringLiteral("normalise a datapoint type and decode a telegram payload"),
        [](const QStringList &arguments, QTextStream &out, QTextStream &err) {
            if (arguments.size() != 2) {
                err << "Usage: tamsorel-cli dpt DPT PAYLOAD\n"
                       "  e.g. tamsorel-cli dpt \"DPT 9.001\" 0C1A\n";
                return 2;
            }
            const QString dpt = normalizeDpt(arguments[0]);
            const auto value = decodeKnxTelegramValue(QJsonValue(arguments[1]), arguments[0]);
            // Values print in 'g' format with up to 15 significant digits.
            out << "DPT " << dpt << ": " << (value ? QString::number(*value, 'g', 15) : QStringLiteral("no value"))
                << '\n';
            return 0;
        },
    };
}

} // namespace tamsorel::cli
