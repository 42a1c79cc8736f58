#include "raw/raw_survey_format.h"

#include "text/number_text.h"

namespace ostrel::raw {

std::string_view HeaderBlock() {
    return "FTP NEW 2\r\n"
           "VER 11.1.8.2\r\n"
           "INF     -0.000000 0.000000 0.000000\r\n"
           "ELL WGS-84 6378137.000 298.257223563\r\n"
           "PRO TME -123.000000 0.999600 0.000000 0.000000 0.000000 500000.0000 0.0000\r\n"
           "DTM 0.00 0.00 0.00 0.00000 0.00000 0.00000 0.00000\r\n"
           "GEO ??? 0.000\r\n"
           "HVU 1.0000000000 1.0000000000\r\n"
           "TND 14:15:05 08/12/2011 240\r\n"
           "DEV 0 2068 \"Simulation\" 0 simulation.dll 0.0.0.0\r\n"
           "OFF 0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\r\n"
           "USR \"Kavro\" \"ZORVA\" 0x00000000 0\r\n"
           "EOH\r\n";
}

void AppendFixLine(std::string& out, double seconds, int code) {
    out += "FIX 099 ";
    AppendFixed3(out, seconds);
    out += ' ';
    out += DecimalText(code);
    out += " 0.000 0.000";
    out += kLineEnd;
}

void AppendPosLine(std::string& out, double seconds, std::string_view x, std::string_view y) {
    out += "POS 0 ";
    AppendFixed3(out, seconds);
    out += ' ';
    out += x;
    out += ' ';
    out += y;
    out += kLineEnd;
}

void AppendEc2Line(std::string& out, double seconds, std::string_view depth) {
    out += "EC2 0 ";
    AppendFixed3(out, seconds);
    out += ' ';
    out += depth;
    out += ' ';
    out += depth;
    out += kLineEnd;
}

void AppendDftLine(std::string& out, double seconds, double difference) {
    out += "DFT 0 ";
    AppendFixed3(out, seconds);
    out += ' ';
    AppendFixed3(out, difference);
    out += kLineEnd;
}

}  // namespace ostrel::raw
