/*
 * Reads dBase III files record by record. OuvrirFichierDBase checks the header and builds the
 * field list, then ParcourirEnregistrementsDBase loads each record into the one buffer,
 * Enregistrement, and hands the file to a callback. The callback asks for fields by name:
 * ChampDBase cuts the text out of that buffer, and the DBase2 functions turn it into a string, a
 * boolean, a date or a number. A value must be taken before the next record overwrites the buffer.
 * Bad headers, unknown fields and wrong field types raise EDBError; unreadable values raise
 * EConvertError.
 */
#include "DBase.h"

#include "ChaineCourte.h"
#include "Interaction.h"
#include "KalCalcul.h"
#include "Traduc.h"

#include <QDate>
#include <QFile>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Code page 850, bytes 128 to 255, in Windows-1252; the box and block drawings, which 1252
// lacks, become "+", "-", "|", "=" and "_".
constexpr uint8_t Oem850VersAnsi[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0x7C, 0x2B, 0xC1, 0xC2, 0xC0, 0xA9, 0x2B, 0x7C, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x3D, 0x2B, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0x5F, 0x5F, 0xA6, 0xCC, 0x5F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x5F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x5F, 0xA0,
};

constexpr std::size_t TailleTexteChamp = 80;

uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void EnTeteInvalide(const TypeFichierDBase& Fichier, const char* Raison) {
  const QString texte = QString::fromUtf8("Le fichier %1 n'est pas un fichier dBase lisible : %2.")
                            .arg(Fichier.Nom, QString::fromUtf8(Raison));
  throw EDBError(texte.toStdString());
}

[[noreturn]] void MauvaisType(const TypeFichierDBase& Fichier, const char* Prefixe, std::string_view Nom) {
  const QString texte = QString::fromUtf8(Prefixe) + QStringLiteral("Mauvaise convertion de type") +
                        QStringLiteral("\r\n") + QStringLiteral("Fichier") + QStringLiteral(" : ") + Fichier.Nom +
                        QStringLiteral("; ") + QStringLiteral("Champ") + QStringLiteral(" = '") +
                        QString::fromLatin1(Nom.data(), static_cast<qsizetype>(Nom.size()));
  throw EDBError(texte.toStdString());
}

// Names must match exactly, case included, and the first of two equal names wins. The pointer is
// never null, since an unknown name raises EDBError; it points into Champs, so it dies when the
// file is closed or opened again.
const TypeChampDBase* ChercherChamp(const TypeFichierDBase& Fichier, std::string_view Nom, int32_t& Numero) {
  // Compared up to the first NUL of the asked name too.
  const std::size_t nul = Nom.find('\0');
  if (nul != std::string_view::npos) Nom = Nom.substr(0, nul);
  for (std::size_t i = 0; i < Fichier.Champs.size(); ++i)
    if (Fichier.Champs[i].Nom() == Nom) {
      Numero = static_cast<int32_t>(i + 1);
      return &Fichier.Champs[i];
    }
  throw EDBError((QStringLiteral("Pas de champ ") + QString::fromLatin1(Nom.data(), static_cast<qsizetype>(Nom.size())) +
                  QStringLiteral(" dans le fichier ") + Fichier.Nom)
                     .toStdString());
}

char TypeDuChamp(const TypeFichierDBase& Fichier, std::string_view Nom) {
  int32_t numero = 0;
  return ChercherChamp(Fichier, Nom, numero)->Type();
}

}  // namespace

// The whole text must be the number: "12a" stops at the "a" and is refused, as are a leading "+"
// or blank and a value beyond 32 bits such as 3000000000.
int32_t EntierDecimal(std::string_view Texte) {
  int32_t v = 0;
  auto [fin, erreur] = std::from_chars(Texte.data(), Texte.data() + Texte.size(), v);
  if (Texte.empty() || erreur != std::errc() || fin != Texte.data() + Texte.size())
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte")
                            .arg(AnsiVersQString(Texte))
                            .toStdString());
  return v;
}

// A name of 11 bytes has no NUL, so the bound keeps the scan off the type letter in byte 11. The
// view points into Descripteur and lives no longer than the field.
std::string_view TypeChampDBase::Nom() const {
  const char* p = reinterpret_cast<const char*>(Descripteur.data());
  std::size_t n = 0;
  while (n < 11 && p[n] != '\0') ++n;
  return std::string_view(p, n);
}

// Defined here because unique_ptr needs the complete QFile to delete it, and the header only
// declares that class.
TypeFichierDBase::TypeFichierDBase() = default;
TypeFichierDBase::~TypeFichierDBase() { FermerFichierDBase(*this); }

// Built in unsigned arithmetic so that shifting the top byte by 24 cannot overflow. A count above
// 2147483647 comes out negative, and the walk then reads no record.
int32_t TypeFichierDBase::NombreEnregistrements() const {
  return static_cast<int32_t>(static_cast<uint32_t>(EnTete[4]) | (static_cast<uint32_t>(EnTete[5]) << 8) |
                              (static_cast<uint32_t>(EnTete[6]) << 16) | (static_cast<uint32_t>(EnTete[7]) << 24));
}
uint16_t TypeFichierDBase::LongueurEnTete() const { return Mot(&EnTete[8]); }
uint16_t TypeFichierDBase::LongueurEnregistrement() const { return Mot(&EnTete[10]); }

// The table starts at byte 128: 0x82 takes entry 2, which is 0xE9, the "é" of Windows-1252.
uint8_t OemVersAnsi(uint8_t Caractere) { return Caractere < 0x80 ? Caractere : Oem850VersAnsi[Caractere - 0x80]; }

void FermerFichierDBase(TypeFichierDBase& Fichier) {
  Fichier.Fichier.reset();
  Fichier.Nom.clear();
  Fichier.EnTete.fill(0);
  Fichier.NombreChamps = 0;
  Fichier.Champs.clear();
  Fichier.Terminateur.fill(0);
  Fichier.Enregistrement.clear();
}

// The QFile stays in a local until the header is accepted, so Fichier.Fichier is set only for a
// file whose field list is complete.
bool OuvrirFichierDBase(const QString& Nom, TypeFichierDBase& Fichier) {
  FermerFichierDBase(Fichier);
  auto fichier = std::make_unique<QFile>(Nom);
  if (!fichier->open(QIODevice::ReadOnly)) {
    AfficherMessage(true,
                    QStringLiteral("Impossible d'ouvrir le fichier ") + Nom + QStringLiteral(". ") +
                        Traduire("DBaseVerifierOuvertureFichier",
                                 QString::fromUtf8("Vérifier que le fichier n'est pas utilisé par une autre application.")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  Fichier.Nom = Nom;
  const qint64 taille = fichier->size();
  try {
    if (fichier->read(reinterpret_cast<char*>(Fichier.EnTete.data()), 32) != 32)
      EnTeteInvalide(Fichier, "en-tête tronqué");
    const uint16_t longueur = Fichier.LongueurEnregistrement();
    const uint16_t entete = Fichier.LongueurEnTete();
    // The walk looks at byte 0 of the buffer, so a record needs at least one byte.
    if (longueur == 0) EnTeteInvalide(Fichier, "longueur d'enregistrement nulle");
    Fichier.Enregistrement.assign(longueur, 0);
    // Byte 0 of a record is the deletion mark, so fields start at 1. With a record length of 14
    // and fields of 3 and 10 bytes, the positions are 1 and 4, and the loop ends at 14.
    uint32_t position = 1;
    while (position < longueur) {
      TypeChampDBase champ;
      // Descriptors follow the 32-byte header: with two already read, the third starts at 96, so
      // the header must be at least 128 bytes long.
      const qint64 debut = 32 + 32 * static_cast<qint64>(Fichier.Champs.size());
      if (debut + 32 > entete) EnTeteInvalide(Fichier, "descripteurs de champs au-delà de l'en-tête");
      if (debut + 32 > taille) EnTeteInvalide(Fichier, "descripteurs de champs au-delà de la fin du fichier");
      if (fichier->read(reinterpret_cast<char*>(champ.Descripteur.data()), 32) != 32)
        EnTeteInvalide(Fichier, "descripteurs de champs au-delà de la fin du fichier");
      champ.Position = position;
      if (champ.Longueur() == 0) EnTeteInvalide(Fichier, "champ de longueur nulle");
      position += champ.Longueur();
      // Because of this check, each field that is kept lies wholly inside the record buffer.
      if (position > longueur) EnTeteInvalide(Fichier, "champ au-delà de la longueur d'enregistrement");
      Fichier.Champs.push_back(champ);
    }
    Fichier.NombreChamps = static_cast<int32_t>(Fichier.Champs.size());
    fichier->read(reinterpret_cast<char*>(Fichier.Terminateur.data()), 2);  // not checked
    fichier->seek(entete);
  } catch (...) {
    FermerFichierDBase(Fichier);
    throw;
  }
  Fichier.Fichier = std::move(fichier);
  return true;
}

void ParcourirEnregistrementsDBase(TypeFichierDBase& Fichier, RappelDBase Rappel) {
  if (!Fichier.Fichier) return;
  QFile& f = *Fichier.Fichier;
  if (!f.seek(Fichier.LongueurEnTete())) return;
  const int32_t nombre = Fichier.NombreEnregistrements();
  const qint64 longueur = static_cast<qint64>(Fichier.Enregistrement.size());
  for (int32_t i = 1; i <= nombre; ++i) {
    // A partial last record is no record: the walk ends with the file, whatever the count.
    if (f.read(reinterpret_cast<char*>(Fichier.Enregistrement.data()), longueur) != longueur) return;
    // A live record starts with a blank (0x20) and a deleted one with "*" (0x2A), which the
    // comparison skips. A callback that returns true ends the walk.
    if (Fichier.Enregistrement[0] < '*' && Rappel != nullptr && Rappel(Fichier)) return;
  }
}

void LireFichierDBase(const QString& Nom, RappelDBase Rappel) {
  TypeFichierDBase fichier;  // closed by its destructor on every path
  if (!OuvrirFichierDBase(Nom, fichier)) return;
  ParcourirEnregistrementsDBase(fichier, Rappel);
  FermerFichierDBase(fichier);
}

int32_t ChampDBase(const TypeFichierDBase& Fichier, std::string_view Nom, std::string& Texte) {
  int32_t numero = 0;
  const TypeChampDBase* champ = ChercherChamp(Fichier, Nom, numero);
  // One byte more than the longest text, all zero, so strlen finds an end even when 80 bytes are
  // copied. A longer field is cut.
  char zone[TailleTexteChamp + 1] = {};
  std::size_t n = champ->Longueur();
  if (n > TailleTexteChamp) n = TailleTexteChamp;
  if (champ->Position + n <= Fichier.Enregistrement.size())
    std::memcpy(zone, Fichier.Enregistrement.data() + champ->Position, n);
  for (std::size_t i = 0; i < n; ++i) zone[i] = static_cast<char>(OemVersAnsi(static_cast<uint8_t>(zone[i])));
  // The text ends at the first NUL in the field, and a field of blanks gives an empty text.
  std::string_view t(zone, std::strlen(zone));
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  Texte.assign(t);
  return numero;
}

void DBase2Chaine(const TypeFichierDBase& Fichier, std::string_view Nom, std::string& Texte) {
  ChampDBase(Fichier, Nom, Texte);
  if (TypeDuChamp(Fichier, Nom) != 'C') MauvaisType(Fichier, "DBase2Chaine : ", Nom);
}

void DBase2Logique(const TypeFichierDBase& Fichier, std::string_view Nom, bool& Valeur) {
  std::string texte;
  ChampDBase(Fichier, Nom, texte);
  if (TypeDuChamp(Fichier, Nom) != 'L') MauvaisType(Fichier, "DBase2Logique : ", Nom);
  const char c = texte.empty() ? '\0' : texte.front();
  // Anything else, a blank field included, gives false.
  Valeur = c == '\x01' || c == '1' || c == 'T' || c == 'V';
}

// The text is year, month and day without separators: "20240315" gives 2024, 3 and 15, and a blank
// field gives 0. The type is checked last, so an unreadable text raises EConvertError even in a
// field of another type.
void DBase2Date(const TypeFichierDBase& Fichier, std::string_view Nom, TypeDate& Valeur) {
  std::string texte;
  ChampDBase(Fichier, Nom, texte);
  if (texte.empty()) {
    Valeur = 0;
  } else {
    const std::string_view t(texte);
    const int32_t annee = EntierDecimal(t.substr(0, 4));
    // substr raises when it starts past the end, so a short text yields an empty part instead,
    // which EntierDecimal refuses: "2024" fails on the month.
    const int32_t mois = EntierDecimal(t.size() > 4 ? t.substr(4, 2) : std::string_view());
    const int32_t jour = EntierDecimal(t.size() > 6 ? t.substr(6, 2) : std::string_view());
    const QDate date(annee, mois, jour);
    if (!date.isValid() || annee < 1 || annee > 9999)
      throw EConvertError("Date incorrecte");
    Valeur = DateVersJours(date);
  }
  if (TypeDuChamp(Fichier, Nom) != 'D') MauvaisType(Fichier, "DBase2Date: ", Nom);
}

void DBase2Numerique(const TypeFichierDBase& Fichier, std::string_view Nom, double& Valeur) {
  std::string texte;
  ChampDBase(Fichier, Nom, texte);
  if (TypeDuChamp(Fichier, Nom) != 'N') MauvaisType(Fichier, "DBase2Numerique : ", Nom);
  if (texte.empty()) {
    Valeur = 0;
    return;
  }
  // Always ".", whatever the user's locale: parsed without touching any process-wide setting.
  std::string_view t(texte);
  // from_chars refuses a leading "+", so "+12.5" is read as "12.5"; a lone "+" is kept and
  // refused.
  if (t.size() > 1 && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  if (erreur != std::errc() || fin != t.data() + t.size() || !std::isfinite(v))
    throw EConvertError(QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                            .arg(AnsiVersQString(texte))
                            .toStdString());
  Valeur = v;
}
