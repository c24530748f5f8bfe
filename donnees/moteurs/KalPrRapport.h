// A small report page of our own: a page header, a detail and a page footer band holding labels
// and shapes placed in report units (96 per inch, inside 10 mm margins of an A4 landscape page).
// A page paints itself with a QPainter, scaled for the form's preview or the printer's page.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "Couleurs.h"
#include "VCLGraphique.h"

class QImage;
class QPainter;
class QPrinter;

// Report units of the page inside its margins.
constexpr int32_t LargeurPageRapport = 1047;
constexpr int32_t HauteurPageRapport = 718;
constexpr int32_t MargeRapportMm = 10;

// A font size in points as a height in report units.
int32_t PixelsDePoints(int32_t Points);

class TQRElement {
 public:
  virtual ~TQRElement() = default;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;  // painted
  virtual void Peindre(QPainter& p) const = 0;
};

class TQRLabel : public TQRElement {
 public:
  QString Caption;
  QString NomPolice = QStringLiteral("Arial");
  int32_t Taille = 10;  // points
  bool Gras = false, Souligne = false;
  TCouleur CouleurPolice = 0;
  TCouleur Color = 0x00FFFFFF;
  bool Transparent = false;
  TAlignment Alignment = taLeftJustify;
  bool AutoSize = true;
  bool WordWrap = false;
  int32_t Angle = 0;  // 0 or 90 (read upwards)

  QFont Police() const;
  // Each setter sizes an auto-sized label again, keeping its left, right or centre by alignment.
  void SetCaption(const QString& Texte);
  void SetPolice(const QString& Nom);
  void SetStyle(int32_t ATaille, bool AGras, bool ASouligne = false);
  void Ajuster();
  void Peindre(QPainter& p) const override;
};

enum TQRShapeType : uint8_t {
  qrsRectangle,
  qrsCircle,
  qrsVertLine,
  qrsHorLine,
  qrsDiagonalUp,  // bottom-left to top-right
  qrsDiagonalDn,  // top-left to bottom-right
  qrsDegrade      // brush colour at both sides, white in the middle
};

class TQRShape : public TQRElement {
 public:
  TQRShapeType Shape = qrsRectangle;
  TCouleur PenColor = 0;
  int32_t PenWidth = 1;
  Qt::PenStyle PenStyle = Qt::SolidLine;
  TCouleur BrushColor = 0x00FFFFFF;
  Qt::BrushStyle BrushStyle = Qt::SolidPattern;
  void Peindre(QPainter& p) const override;
};

enum class TypeBande : uint8_t { EnTete, Detail, PiedDePage };

class TQRBand {
 public:
  TQRBand(TypeBande AGenre, int32_t AHeight) : Genre(AGenre), Height(AHeight) {}
  TypeBande Genre;
  int32_t Height;
  int32_t Width = LargeurPageRapport;
  // Painted in order: the first is at the back.
  std::vector<std::unique_ptr<TQRElement>> Elements;

  template <typename T>
  T* Ajouter() {
    Elements.push_back(std::make_unique<T>());
    return static_cast<T*>(Elements.back().get());
  }
  void EnvoyerDerriere(const TQRElement* Element);
  void Peindre(QPainter& p) const;
};

// One page: header at the top, detail below it, footer at the bottom of the page.
class TQuickRep {
 public:
  TQuickRep();
  TQRBand EnTete{TypeBande::EnTete, 40};
  TQRBand Detail{TypeBande::Detail, 636};
  TQRBand Pied{TypeBande::PiedDePage, 40};
  int32_t Zoom = 100;  // percent, for the preview

  int32_t HautDetail() const { return EnTete.Height; }
  int32_t HautPied() const { return HauteurPageRapport - Pied.Height; }
  // The page in report units, the inner corner of the margins at (0, 0).
  void Peindre(QPainter& p) const;
  // The whole sheet at Zoom on a white image, margins included, at 96 dots per inch.
  QImage Apercu() const;
  // The page on the printer's open job, at its resolution from the sheet's corner.
  void PeindreSurImprimante(QPainter& p, const QPrinter& Imprimante) const;
};
