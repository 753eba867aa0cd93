#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error the platform layer raises: a message the user should read. The application's
// default handler shows it in the error box; the program's own code never catches it.
class EPlatformError : public std::exception {
  public:
    explicit EPlatformError(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    QString message_;
    std::string utf8_;
};
