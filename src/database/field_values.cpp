/*
 * Converts field values between their stored, typed and written forms, choosing the rule by the
 * field's type. Nothing is kept between calls. Null stands for an empty number or date, whereas an
 * empty text becomes an empty string and an empty flag becomes false. Typed whole numbers share
 * one range check, and input that stands for no value ends in MyInvalid.
 */
#include "database/field_values.h"

#include <QDate>

#include "app/errors.h"
#include "schedule/date_checks.h"

namespace zunt {
namespace {

QString FieldNamed(const FieldDef& field) {
  return QStringLiteral(" (поле \"%1\")").arg(field.caption.isEmpty() ? field.name : field.caption);
}

// Both bounds are included. The whole text must be a decimal integer, so "12a", "1.5" and digits
// too long for qint64 are refused just like a number out of range.
QVariant WholeNumber(const FieldDef& field, const QString& text, qint64 low, qint64 high) {
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  if (!ok || n < low || n > high)
    throw MyInvalid(QStringLiteral("Неверное число : \"%1\"%2. Нужно целое число от %3 до %4")
                        .arg(text, FieldNamed(field))
                        .arg(low)
                        .arg(high));
  return n;
}

}  // namespace

QVariant StoredFieldValue(FieldType type, const QVariant& v) {
  switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return v.isNull() ? QString() : v.toString();
    case FieldType::Number: return v.isNull() ? QVariant() : QVariant(v.toDouble());
    case FieldType::Small: return v.isNull() ? QVariant() : QVariant(v.toInt());
    case FieldType::Date: {
      if (v.userType() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
      // A date that arrives as text must be in ISO form, such as 2002-04-06; other text gives null
      // instead of an error.
      const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Flag: return QVariant(!v.isNull() && v.toInt() != 0);
  }
  return v;
}

QString FieldText(FieldType type, const QVariant& value) {
  if (value.isNull()) return QString();
  switch (type) {
    case FieldType::Date: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::Number:
    // Numbers are shown whole: 2.6 appears as "3", though the value itself keeps its fraction.
    case FieldType::Small: return QString::number(qRound64(value.toDouble()));
    case FieldType::Flag: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Text:
    case FieldType::Memo: break;
  }
  return value.toString();
}

QVariant FieldValueOfText(const FieldDef& field, const QString& typed) {
  if (field.type == FieldType::Text || field.type == FieldType::Memo) return typed;
  const QString text = typed.trimmed();
  // Clearing a number or date gives null, but a flag has no empty state and becomes false.
  if (text.isEmpty()) return field.type == FieldType::Flag ? QVariant(false) : QVariant();
  switch (field.type) {
    case FieldType::Date: {
      if (const auto date = DateOfText(text)) return *date;
      throw MyInvalid(QStringLiteral("Неверная дата : \"%1\"%2. Дата пишется так : 06.04.2002")
                          .arg(text, FieldNamed(field)));
    }
    case FieldType::Number: return WholeNumber(field, text, -999999999999LL, 999999999999LL);
    case FieldType::Small: return int(WholeNumber(field, text, -32768, 32767).toLongLong());
    case FieldType::Flag: return WholeNumber(field, text, 0, 1).toLongLong() != 0;
    case FieldType::Text:
    case FieldType::Memo: break;
  }
  return typed;
}

}  // namespace zunt
