/*
 * Gives the program its Qt-based dialogs, file and web opening, and message boxes, each answering
 * "cancelled", false or stderr output when no widget application exists. Addresses go through one
 * strict parse that both checks them and supplies what is opened, so the check and the opening see
 * the same URL. Dialog results pass through one conversion that turns Qt's empty string into
 * nothing.
 */
#include "QtSystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace fw::system {

namespace {

// Only a QApplication counts: a bare QCoreApplication or QGuiApplication gives nullptr from
// qobject_cast, so widgets are never made without one.
bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The address parsed once, both to be checked and to be opened; nothing when it is refused.
std::optional<QUrl> ShowableURL(const std::string& url) {
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // Relative addresses are refused before the scheme is looked at, so a bare path or host never
    // reaches the opener.
    if (!parsed.isValid() || parsed.isRelative()) return std::nullopt;
    const QString scheme = parsed.scheme();
    // mailto needs a non-empty path; http and https need a host, so an address such as "https:"
    // alone is refused.
    const bool showable = scheme == QLatin1String("mailto")
                              ? !parsed.path().isEmpty()
                              : (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                                    !parsed.host().isEmpty();
    if (!showable) return std::nullopt;
    return parsed;
}

// The program's name when it gave one, else Qt's name for the application.
QString BoxTitleText() {
    // BoxTitle() is read twice; an empty title counts as not given.
    return BoxTitle().empty() ? QApplication::applicationDisplayName() : QString::fromStdString(BoxTitle());
}

std::optional<std::string> Chosen(const QString& path) {
    // Qt's dialogs return an empty string on cancel, which becomes nothing here.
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
    // ShowDirsOnly keeps files out of the list, so only a folder can be chosen.
    return Chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), QString(),
                                                    QFileDialog::ShowDirsOnly));
}

bool QtSystemServices::Launch(const std::string& path, bool) {
    if (!HaveApplication()) return false;
    std::error_code error;
    // The error_code overloads keep exists and absolute from throwing; a failed check counts as
    // not existing.
    if (path.empty() || !std::filesystem::exists(path, error)) return false;
    // A relative path is made absolute against the current working directory, since a file: URL
    // needs a full path.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return false;
    // A file: URL names the file itself, so no character of its name can act as an option or
    // as shell syntax for the opener.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(absolute.string())));
}

bool QtSystemServices::ShowURL(const std::string& url) {
    if (!HaveApplication()) return false;
    const std::optional<QUrl> showable = ShowableURL(url);
    return showable && QDesktopServices::openUrl(*showable);
}

// Both arguments are ignored.
bool QtSystemServices::Gestalt(const std::string&, std::int32_t&) { return false; }

std::string QtSystemServices::ExecutablePath() { return RunningExecutablePath(); }

void QtSystemServices::ShowMessage(const std::string& message) {
    if (!HaveApplication()) {
        std::cerr << message << '\n';
        return;
    }
    QMessageBox box(QMessageBox::Warning, BoxTitleText(), QString::fromStdString(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // exec blocks in a nested event loop until OK is pressed or the box is closed.
    box.exec();
}

bool QtSystemServices::AskQuestion(const std::string& question, const std::string& accept, const std::string& reject) {
    if (!HaveApplication()) return false;
    QMessageBox box(QMessageBox::Question, BoxTitleText(), QString::fromStdString(question),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* accepting = box.addButton(QString::fromStdString(accept), QMessageBox::AcceptRole);
    QPushButton* rejecting = box.addButton(QString::fromStdString(reject), QMessageBox::RejectRole);
    // Making reject both default and escape button means Return, Escape and closing the box all
    // give the reject answer.
    box.setDefaultButton(rejecting);
    box.setEscapeButton(rejecting);
    box.exec();
    // Any button other than accepting, including none, answers false.
    return box.clickedButton() == accepting;
}

bool QtSystemServices::IsShowableURL(const std::string& url) { return ShowableURL(url).has_value(); }

}  // namespace fw::system
