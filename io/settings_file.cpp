#include "io/settings_file.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zrt {

namespace {

constexpr int kReadLines = 26;  // the end mark and whatever follows it are never read

// Bytes of one line that the reader keeps; the rest of a longer line is skipped.
constexpr std::size_t kSettingsLineKeep = 65536;

// Switches this thread to the C locale for the lifetime of the guard, so that "%lg" writes and
// reads a point whatever locale the application set from the environment.
class ScopedCLocale {
  public:
    ScopedCLocale() {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (cLocale) previous_ = uselocale(cLocale);
    }
    ~ScopedCLocale() {
        if (previous_) uselocale(previous_);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    locale_t previous_ = static_cast<locale_t>(0);
};

void appendNumber(std::string& out, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lg", value);
    out += buffer;
}

void appendText(std::string& out, const char* key, const char* text, std::size_t capacity) {
    out += key;
    out.append(text, strnlen(text, capacity));
    out += '\n';
}

void appendRange(std::string& out, const char* key, double low, double high) {
    out += key;
    appendNumber(out, low);
    out += '~';
    appendNumber(out, high);
    out += '\n';
}

void appendParameter(std::string& out, const char* key, double low, double high, double divisions) {
    out += key;
    appendNumber(out, low);
    out += ',';
    appendNumber(out, high);
    out += '/';
    appendNumber(out, divisions);
    out += '\n';
}

void appendFlagLine(std::string& out, const char* key, bool value) {
    out += key;
    out += value ? '1' : '0';
    out += '\n';
}

void appendGraph(std::string& out, const PlotModel& model, int g) {
    static const char* const kSurfaceKeys[2][3] = {{"x1=", "y1=", "z1="}, {"x2=", "y2=", "z2="}};
    for (int part = kPartX; part <= kPartZ; ++part)
        appendText(out, kSurfaceKeys[g][part], model.graphs[g].text(part),
                   Graph::textCapacity(part));
    appendParameter(out, "u=", model.graphs[g].uMin, model.graphs[g].uMax,
                    model.graphs[g].uDivisions);
    appendParameter(out, "v=", model.graphs[g].vMin, model.graphs[g].vMax,
                    model.graphs[g].vDivisions);
    appendText(out, "red=", model.graphs[g].redText, kColourTextCapacity);
    appendText(out, "green=", model.graphs[g].greenText, kColourTextCapacity);
    appendText(out, "blue=", model.graphs[g].blueText, kColourTextCapacity);
}

std::string settingsText(const PlotModel& model) {
    ScopedCLocale cLocale;
    std::string out;
    out += "ZRT_DOC-version 1.0\n";
    appendRange(out, "xrange:", model.box.xMin, model.box.xMax);
    appendRange(out, "yrange:", model.box.yMin, model.box.yMax);
    appendRange(out, "zrange:", model.box.zMin, model.box.zMax);
    out += "scale:";
    appendNumber(out, model.camera.scale);
    out += '\n';
    out += "camera:(";
    appendNumber(out, model.camera.eye[0]);
    out += ',';
    appendNumber(out, model.camera.eye[1]);
    out += ',';
    appendNumber(out, model.camera.eye[2]);
    out += ")\n";
    appendGraph(out, model, 0);
    appendGraph(out, model, 1);
    appendFlagLine(out, "draw=", model.showGraph2);
    appendFlagLine(out, "wire=", model.wireframe);
    appendFlagLine(out, "autocolor1=", model.graphs[0].autoColor);
    appendFlagLine(out, "autocolor2=", model.graphs[1].autoColor);
    out += "EOF......\n";
    return out;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string parentDirectory(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A symbolic link stays a link: the file it points at is what gets replaced.
std::string replacedFile(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// The replacement keeps the permissions of the file it replaces, or gets those of a new file.
mode_t replacementMode(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = replacedFile(path);
    // Renaming would replace a file that the user may not write; opening it would fail.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
    std::string temporary = parentDirectory(target) + "/.zrt-save-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, replacementMode(target)) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// One line without its LF; false at the end of the file. A line longer than the reader keeps is
// cut there and its rest skipped.
bool readLine(std::FILE* file, std::string& line) {
    line.clear();
    bool any = false;
    int c;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kSettingsLineKeep) line.push_back(static_cast<char>(c));
    }
    return any;
}

void readRange(const char* line, const char* format, double& low, double& high) {
    double a, b;
    if (std::sscanf(line, format, &a, &b) == 2) {
        low = a;
        high = b;
    } else {
        low = -1;
        high = 1;
    }
}

void readParameter(const char* line, const char* format, double& low, double& high,
                   double& divisions) {
    double a, b, c;
    if (std::sscanf(line, format, &a, &b, &c) == 3) {
        low = a;
        high = b;
        divisions = c;
    } else {
        low = 0;
        high = 1;
        divisions = 10;
    }
}

// Any number but zero turns a flag on.
void readFlag(const char* line, const char* format, bool& flag) {
    long value;
    flag = std::sscanf(line, format, &value) == 1 && value != 0;
}

void readGraph(PlotModel& model, int g, const std::string* lines) {
    for (int part = kPartX; part <= kPartZ; ++part)
        readTextValue(lines[part].c_str(), model.graphs[g].text(part), Graph::textCapacity(part));
    readParameter(lines[3].c_str(), "u=%lg,%lg/%lg", model.graphs[g].uMin, model.graphs[g].uMax,
                  model.graphs[g].uDivisions);
    readParameter(lines[4].c_str(), "v=%lg,%lg/%lg", model.graphs[g].vMin, model.graphs[g].vMax,
                  model.graphs[g].vDivisions);
    readTextValue(lines[5].c_str(), model.graphs[g].redText, kColourTextCapacity);
    readTextValue(lines[6].c_str(), model.graphs[g].greenText, kColourTextCapacity);
    readTextValue(lines[7].c_str(), model.graphs[g].blueText, kColourTextCapacity);
}

void readLines(PlotModel& model, const std::string* lines) {
    ScopedCLocale cLocale;
    readRange(lines[1].c_str(), "xrange:%lg~%lg", model.box.xMin, model.box.xMax);
    readRange(lines[2].c_str(), "yrange:%lg~%lg", model.box.yMin, model.box.yMax);
    readRange(lines[3].c_str(), "zrange:%lg~%lg", model.box.zMin, model.box.zMax);
    double scale;
    model.camera.scale = std::sscanf(lines[4].c_str(), "scale:%lg", &scale) == 1 ? scale : 1;
    double eye[3];
    if (std::sscanf(lines[5].c_str(), "camera:(%lg,%lg,%lg)", &eye[0], &eye[1], &eye[2]) == 3) {
        std::memcpy(model.camera.eye, eye, sizeof eye);
    } else {
        model.camera.eye[0] = 4;
        model.camera.eye[1] = 2;
        model.camera.eye[2] = 4;
    }
    readGraph(model, 0, lines + 6);
    readGraph(model, 1, lines + 14);
    readFlag(lines[22].c_str(), "draw=%ld", model.showGraph2);
    readFlag(lines[23].c_str(), "wire=%ld", model.wireframe);
    readFlag(lines[24].c_str(), "autocolor1=%ld", model.graphs[0].autoColor);
    readFlag(lines[25].c_str(), "autocolor2=%ld", model.graphs[1].autoColor);
}

bool isMagicLine(const std::string& line) {
    ScopedCLocale cLocale;
    double version;
    return std::sscanf(line.c_str(), "ZRT_DOC-version%lg", &version) == 1;
}

}  // namespace

bool writeSettings(std::ostream& out, const PlotModel& model) {
    const std::string text = settingsText(model);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return !out.fail();
}

bool saveSettingsFile(const std::string& path, const PlotModel& model, Prompts& prompts) {
    if (replaceFile(path, settingsText(model))) return true;
    prompts.message(kFileCannotBeOpenedMessage);
    return false;
}

ReadResult readSettingsFile(PlotModel& model, const char* path, Prompts& prompts) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        prompts.message(kFileCannotBeOpenedMessage);
        return ReadResult::CannotOpen;
    }
    // A line missing at the end of the file reads as an empty line.
    std::string lines[kReadLines];
    int count = 0;
    while (count < kReadLines && readLine(file, lines[count])) ++count;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        prompts.message(kFileCannotBeOpenedMessage);
        return ReadResult::CannotOpen;
    }
    if (count == 0 || !isMagicLine(lines[0])) {
        prompts.message(kNotZrtFileMessage);
        return ReadResult::NotZrt;
    }
    readLines(model, lines);
    return ReadResult::Read;
}

void readTextValue(const char* line, char* target, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t n = 0;
    if (const char* equals = std::strchr(line, '=')) {
        const char* p = equals + 1;
        for (; *p != '\0' && n + 1 < capacity; ++p) {
            if (*p != '\r' && *p != '\n') target[n++] = *p;
        }
        while (*p == '\r' || *p == '\n') ++p;
        const bool cut = *p != '\0';
        if (cut && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) {
            // The first byte left out continues a UTF-8 sequence: leave out its start too.
            std::size_t start = n;
            while (start > 0 && n - start < 3 &&
                   (static_cast<unsigned char>(target[start - 1]) & 0xC0) == 0x80)
                --start;
            if (start > 0 && static_cast<unsigned char>(target[start - 1]) >= 0xC0) n = start - 1;
        }
    }
    target[n] = '\0';
}

const char* commandLineSettingsPath(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '-') return nullptr;
    return argv[1];
}

}  // namespace zrt
