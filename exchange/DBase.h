// The reader of the dBase III files of GEP exports: walks the records of a file in order and
// gives the text of a named field of the current record, converted from the DOS code page
// (850) to Windows-1252 and stripped of surrounding blanks. Nothing is ever written.
#pragma once

#include "Dates.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QFile;

class EDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One field descriptor in memory: its offset in the record (1 for the first field), then the
// 32 bytes of the file's descriptor (name 0-10, type letter 11, length 16).
struct TypeChampDBase {
  uint32_t Position = 0;
  std::array<uint8_t, 32> Descripteur{};

  std::string_view Nom() const;  // up to the first NUL, at most 11 bytes
  char Type() const { return static_cast<char>(Descripteur[11]); }
  uint8_t Longueur() const { return Descripteur[16]; }
};

// The state of one open file; the current record is in Enregistrement.
struct TypeFichierDBase {
  std::unique_ptr<QFile> Fichier;  // null when no file is open
  QString Nom;
  std::array<uint8_t, 32> EnTete{};
  int32_t NombreChamps = 0;
  std::vector<TypeChampDBase> Champs;
  std::array<uint8_t, 2> Terminateur{};
  std::vector<uint8_t> Enregistrement;

  TypeFichierDBase();
  ~TypeFichierDBase();
  TypeFichierDBase(const TypeFichierDBase&) = delete;
  TypeFichierDBase& operator=(const TypeFichierDBase&) = delete;

  int32_t NombreEnregistrements() const;
  uint16_t LongueurEnTete() const;
  uint16_t LongueurEnregistrement() const;
};

// The record callback: true stops the walk.
using RappelDBase = bool (*)(TypeFichierDBase& Fichier);

// False (after telling the user) when the file cannot be opened; a malformed header raises
// EDBError naming the file. The file is then closed.
bool OuvrirFichierDBase(const QString& Nom, TypeFichierDBase& Fichier);
void ParcourirEnregistrementsDBase(TypeFichierDBase& Fichier, RappelDBase Rappel);
// Opens, walks and closes; the file is closed on every path, an error included.
void LireFichierDBase(const QString& Nom, RappelDBase Rappel);
void FermerFichierDBase(TypeFichierDBase& Fichier);

// The Windows-1252 text of the named field; the result is the field's number from 1.
int32_t ChampDBase(const TypeFichierDBase& Fichier, std::string_view Nom, std::string& Texte);

void DBase2Chaine(const TypeFichierDBase& Fichier, std::string_view Nom, std::string& Texte);
void DBase2Logique(const TypeFichierDBase& Fichier, std::string_view Nom, bool& Valeur);
void DBase2Date(const TypeFichierDBase& Fichier, std::string_view Nom, TypeDate& Valeur);
void DBase2Numerique(const TypeFichierDBase& Fichier, std::string_view Nom, double& Valeur);

// A decimal integer text; raises EConvertError when it is empty or not one.
int32_t EntierDecimal(std::string_view Texte);

// Code page 850 to Windows-1252, one byte; the bytes below 128 are kept.
uint8_t OemVersAnsi(uint8_t Caractere);
