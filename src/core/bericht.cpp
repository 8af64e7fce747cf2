/*
 * Stateless helpers shared by report windows and reports: the text of the findings box, the
 * one-line encoding of checked list items, quoting of SQL names, range checks on stored choice
 * indexes, reading an animal ID from a list cell, and the SQL condition with bound values for each
 * animal choice. markiertetext writes what istmarkiert reads.
 */
#include "core/bericht.h"

#include "core/globals.h"

namespace ebrix {

QString befundetext(const QString& lead, const QStringList& befunde, int umbrueche) {
  QString text = lead;
  for (int i = 0; i < umbrueche; ++i) text += zeilenumbruch;
  for (const QString& b : befunde) text += b + zeilenumbruch;
  return text;
}

QString markiertetext(const QStringList& markiert) {
  QString text = QStringLiteral(";");
  // {"A", "B"} gives ";A;B;", and no items give ";".
  for (const QString& m : markiert) text += m + QLatin1Char(';');
  return text;
}

bool istmarkiert(const QString& text, const QString& eintrag) {
  // The semicolons on both sides keep "Sau" from matching inside ";Sauen;".
  return text.contains(QLatin1Char(';') + eintrag + QLatin1Char(';'), Qt::CaseSensitive);
}

int einstellungsauswahl(int wert, int anzahl, int vorgabe) { return wert >= 0 && wert < anzahl ? wert : vorgabe; }

std::optional<qint64> tierid(const QString& zelle) {
  bool ok = false;
  // "12a", "0" and "-3" all give none; " 42 " gives 42.
  const qint64 id = zelle.trimmed().toLongLong(&ok);
  if (!ok || id <= 0) return std::nullopt;
  return id;
}

// a"b becomes "a""b".
QString zitiert(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

Bedingung tierauswahlbedingung(int auswahl, std::optional<qint64> aktuellesTier, const QString& tabelle) {
  const QString t = tabelle.isEmpty() ? QString() : tabelle + u'.';
  switch (auswahl) {
    case SelektierteTiere:
      return {t + QStringLiteral("Selektiert = 'X'"), {}};
    case AlleSauen:
      return {t + QStringLiteral("Art = 'Sau'"), {}};
    case AlleEber:
      return {t + QStringLiteral("Art = 'Eber'"), {}};
    case AlleMasttiere:
      return {t + QStringLiteral("Art = 'Mast'"), {}};
    case AktuellesTier:
      // Without a current animal, 0 is bound.
      return {t + QStringLiteral("ID = ?"), {aktuellesTier.value_or(0)}};
    default:
      // AlleTiere and any unknown value give an empty condition with no values.
      return {};
  }
}

}  // namespace ebrix
