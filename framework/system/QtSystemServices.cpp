#include "QtSystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace fw::system {

namespace {

bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

std::optional<std::string> QtSystemServices::ChooseOpenFile(const std::string& filter) {
    if (!HaveApplication()) return std::nullopt;
    // An empty filter string makes Qt offer every file.
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                               QString::fromStdString(filter)));
}

std::optional<std::string> QtSystemServices::ChooseFolder() {
    if (!HaveApplication()) return std::nullopt;
    return Chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), QString(),
                                                    QFileDialog::ShowDirsOnly));
}

bool QtSystemServices::Launch(const std::string& path, bool) {
    if (!HaveApplication()) return false;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return false;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return false;
    // A file: URL names the file itself, so no character of its name can act as an option or
    // as shell syntax for the opener.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(absolute.string())));
}

bool QtSystemServices::ShowURL(const std::string& url) {
    if (!HaveApplication() || !IsShowableURL(url)) return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool QtSystemServices::Gestalt(const std::string&, std::int32_t&) { return false; }

std::string QtSystemServices::ExecutablePath() { return RunningExecutablePath(); }

bool QtSystemServices::IsShowableURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) return false;
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("mailto")) return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

}  // namespace fw::system
