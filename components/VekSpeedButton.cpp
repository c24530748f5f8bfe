/*
 * Draws a clickable button from a glyph strip and a caption, and turns mouse actions and dialog
 * keys into clicks. Etat reduces the enabled, pressed and group flags to one state, which selects
 * the background colour, the glyph image and the press offset. At paint time DispositionCourante
 * gathers the settings and CalculerDisposition, which touches no widget, works out the positions.
 * The mouse handlers follow a press through FGlissement and FEnfonce; a release inside the button
 * ends in Click, as does an accepted key. Buttons sharing a non-zero GroupIndex under one parent
 * exclude each other by notifying their siblings.
 */
#include "VekSpeedButton.h"

#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// blGlyphCenter is neither horizontal nor vertical, so it falls to the last branch of the layout
// tests, where both items are centred on both axes.
bool Horizontal(TVekButtonLayout l) { return l == blGlyphLeft || l == blGlyphRight; }
bool Vertical(TVekButtonLayout l) { return l == blGlyphTop || l == blGlyphBottom; }

}  // namespace

// Positions are worked out relative to the content rectangle; Origine and the press offset are
// added at the very end.
Disposition CalculerDisposition(const ParametresDisposition& P, const MesureLegende& Mesurer) {
  const int W = P.Largeur, H = P.Hauteur;
  const int GW = P.LargeurGlyphe, GH = P.HauteurGlyphe;
  const int GHM = P.GlyphHorizMargin, GVM = P.GlyphVertMargin;
  const int CHM = P.CaptionHorizMargin, CVM = P.CaptionVertMargin;
  const int SP = P.Spacing;
  const int spH = SP == -1 ? CHM : SP;
  const int spV = SP == -1 ? CVM : SP;
  TVekButtonLayout layout = P.Layout;
  if (P.DroiteAGauche) {
    // Only the horizontal layouts are mirrored for right-to-left; GlyphAlign and CaptionAlign keep
    // their literal sides.
    if (layout == blGlyphLeft) layout = blGlyphRight;
    else if (layout == blGlyphRight) layout = blGlyphLeft;
  }
  // On the same side, glyph and caption move as one block arranged by Layout. On different sides
  // each is placed alone and Layout plays no part in the positions.
  const bool groupe = P.CaptionAlign == P.GlyphAlign;

  // Caption measurement and the text area.
  int aG = CHM, aH = CVM, aD = W - CHM, aB = H - CVM;
  int TW = 0, TH = 0;
  if (!P.LegendeVide) {
    // A margin of -1, the default, widens the area beyond the button: W = 100 gives aG = -1, aD =
    // 101 and AW = 102.
    int AW = aD - aG, AH = aB - aH;
    QSize t = Mesurer ? Mesurer(AW) : QSize();
    TW = t.width();
    TH = t.height();
    if (GW > 0 && groupe) {
      // In a group the caption is not measured again; the reduced room only clips TW and TH below.
      if (Horizontal(layout)) AW = W - CHM - GHM - spH - GW;
      else if (Vertical(layout)) AH = H - CVM - GVM - spV - GH;
    } else if (GW > 0) {
      switch (P.GlyphAlign) {
        case baLeft: aG = spH + GHM + GW; break;
        case baRight: aD = W - GHM - spH - GW; break;
        case baTop: aH = spV + GVM + GH; break;
        case baBottom: aB = H - GVM - spV - GH; break;
        case baCenter: break;
      }
      AW = aD - aG;
      AH = aB - aH;
      // A second measurement is needed only when the text overflows what the glyph leaves, since a
      // narrower width can wrap it into more lines.
      if ((TW > AW || TH > AH) && Mesurer) {
        t = Mesurer(AW);
        TW = t.width();
        TH = t.height();
      }
    }
    // Margins and glyph together can exceed a small button and make the room negative, hence the
    // floor at zero.
    TW = std::max(0, std::min(TW, AW));
    TH = std::max(0, std::min(TH, AH));
  }

  int gx = 0, gy = 0, cx = 0, cy = 0;
  if (groupe) {
    if (Horizontal(layout)) {
      // Adding 1 before halving rounds an odd remainder up: H = 22 and GH = 15 give gy = 4.
      gy = (H - GH + 1) / 2;
      cy = (H - TH + 1) / 2;
    } else if (Vertical(layout)) {
      gx = (W - GW + 1) / 2;
      cx = (W - TW + 1) / 2;
    } else {
      gx = (W - GW + 1) / 2;
      gy = (H - GH + 1) / 2;
      cx = (W - TW + 1) / 2;
      cy = (H - TH + 1) / 2;
    }
    // With no glyph or no visible text there is nothing to separate, so the lone item is centred
    // without a gap.
    int sp = (TW == 0 || GW == 0) ? 0 : SP;
    int Gx, Gy, M;
    if (sp == -1) {
      Gx = GW + TW;
      Gy = GH + TH;
      M = Horizontal(layout) ? (W - Gx) / 3 : (H - Gy) / 3;
      sp = CHM;
    } else {
      // Example for blGlyphLeft: W = 100, GW = 16, TW = 40 and SP = 4 give Gx = 60 and M = 20, so
      // gx = 20, cx = 40 and the caption ends at 80.
      Gx = GW + sp + TW;
      Gy = GH + sp + TH;
      M = Horizontal(layout) ? (W - Gx + 1) / 2 : (H - Gy + 1) / 2;
    }
    // Besides placing both items along the layout axis, each case sets the group's size across it
    // to the larger of the two, so Gx by Gy bounds the group for the shifts below.
    switch (layout) {
      case blGlyphLeft: gx = M; cx = gx + GW + sp; Gy = std::max(TH, GH); break;
      case blGlyphRight: gx = W - M - GW; cx = gx - sp - TW; Gy = std::max(TH, GH); break;
      case blGlyphTop: gy = M; cy = gy + GH + sp; Gx = std::max(TW, GW); break;
      case blGlyphBottom: gy = H - M - GH; cy = gy - sp - TH; Gx = std::max(TW, GW); break;
      case blGlyphCenter: Gx = std::max(TW, GW); Gy = std::max(TH, GH); break;
    }
    // Push the group to the common side.
    int dx = 0, dy = 0;
    switch (P.CaptionAlign) {
      case baLeft:
        // The leftmost item decides which margin applies. With gx = 20, cx = 40 and GHM = 3, dx is
        // -17 and the group lands at 3 and 23.
        if (gx < cx) dx = GHM - gx;
        else if (cx < gx) dx = CHM - cx;
        else dx = std::max(GHM, CHM) - gx;
        if (gy < cy) {
          // The top test comes second and overwrites dy, so a glyph too tall for both margins is
          // held at the top one.
          if (gy + GH > H - GVM) dy = H - GVM - Gy - gy;
          if (gy < GVM) dy = GVM - gy;
        } else {
          if (cy + TH > H - CVM) dy = H - CVM - Gy - cy;
          if (gy < GVM) dy = CVM - cy;
        }
        break;
      case baRight: {
        const int dG = gx + GW, dC = cx + TW;
        // The item reaching furthest right decides the margin. With the glyph ending at 36, the
        // caption at 80, CHM = 5 and Gx = 60, dx = 100 - 5 - 60 - 20 = 15, and the caption ends at
        // 95.
        const int marge = dC > dG ? CHM : dG > dC ? GHM : std::max(CHM, GHM);
        dx = W - marge - Gx - std::min(gx, cx);
        break;
      }
      case baTop:
        if (gy < cy) dy = GVM - gy;
        else if (cy < gy) dy = CVM - cy;
        else dy = std::max(GVM, CVM) - gy;
        if (gx < cx) {
          if (gx + GW > W - GHM) dx = W - GHM - Gx - gx;
          if (gx < GHM) dx = GHM - gx;
        } else {
          if (cx + TW > W - CHM) dx = W - CHM - Gx - cx;
          if (gx < GHM) dx = CHM - cx;
        }
        break;
      case baBottom: {
        const int bG = gy + GH, bC = cy + TH;
        const int marge = bC > bG ? CVM : bG > bC ? GVM : std::max(CVM, GVM);
        dy = H - marge - Gy - std::min(gy, cy);
        break;
      }
      case baCenter: break;
    }
    // Both items get the same shift, which preserves the gap between them.
    gx += dx; cx += dx;
    gy += dy; cy += dy;
  } else {
    // Each item starts centred on both axes, then its own alignment replaces one coordinate.
    gx = (W - GW + 1) / 2;
    gy = (H - GH + 1) / 2;
    cx = (W - TW + 1) / 2;
    cy = (H - TH + 1) / 2;
    switch (P.CaptionAlign) {
      case baLeft: cx = CHM; break;
      case baRight: cx = W - CHM - TW; break;
      case baTop: cy = CVM; break;
      case baBottom: cy = H - CVM - TH; break;
      case baCenter: break;
    }
    switch (P.GlyphAlign) {
      case baLeft: gx = GHM; break;
      case baRight: gx = W - GHM - GW; break;
      case baTop: gy = GVM; break;
      case baBottom: gy = H - GVM - GH; break;
      case baCenter: break;
    }
  }

  const QPoint decalage = P.Origine + QPoint(P.Decalage, P.Decalage);
  Disposition d;
  d.PositionGlyphe = QPoint(gx, gy) + decalage;
  d.RectangleLegende = QRect(QPoint(cx, cy) + decalage, QSize(TW, TH));
  if (!groupe && !P.LegendeVide) {
    // The caption's lines are aligned within the whole text area.
    d.RectangleLegende.setLeft(aG);
    // setLeft keeps the right edge, so the width must be set after it. Where the text sits across
    // this area is then up to the alignment flag in paintEvent.
    d.RectangleLegende.setWidth(aD - aG);
  }
  return d;
}

// Assumes square glyphs side by side: 64 by 16 gives 4, 80 by 16 gives 5 and so falls back to 1,
// and 20 by 16 is no exact multiple and keeps Actuel.
int NumGlyphsPourBitmap(int Largeur, int Hauteur, int Actuel) {
  if (Hauteur <= 0 || Largeur <= 0 || Largeur % Hauteur != 0) return Actuel;
  const int n = Largeur / Hauteur;
  return n <= 4 ? n : 1;
}

// ---------------------------------------------------------------------------------------------

TVekSpeedButton::TVekSpeedButton(QWidget* Parent) : QWidget(Parent) {
  resize(23, 22);
  // The button never takes keyboard focus; keys reach it through TraiterToucheDialogue.
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(false);
}

void TVekSpeedButton::SetAllowAllUp(bool v) {
  if (v == FAllowAllUp) return;
  FAllowAllUp = v;
  AvertirGroupe();
}

// Joining a group imposes this button's AllowAllUp on the members and, if it is down, releases the
// one that was down.
void TVekSpeedButton::SetGroupIndex(int v) {
  if (v == FGroupIndex) return;
  FGroupIndex = v;
  AvertirGroupe();
}

void TVekSpeedButton::SetDown(bool v) {
  if (FGroupIndex == 0) v = false;
  if (v == FDown) return;
  // Without AllowAllUp a down button cannot be raised from here; it comes up when a sibling goes
  // down, through GroupeChange.
  if (FDown && !FAllowAllUp) return;
  FDown = v;
  update();
  // FDown must already be set, because the siblings read it from the sender.
  if (v) AvertirGroupe();
}

void TVekSpeedButton::AvertirGroupe() {
  if (FGroupIndex == 0 || !parentWidget()) return;
  // Only direct children of the same parent are reached, so equal indexes under different parents
  // form separate groups.
  for (QObject* o : parentWidget()->children())
    if (auto* b = dynamic_cast<TVekSpeedButton*>(o); b && b != this) b->GroupeChange(this);
}

void TVekSpeedButton::GroupeChange(TVekSpeedButton* Emetteur) {
  if (Emetteur->FGroupIndex != FGroupIndex) return;
  if (Emetteur->FDown && FDown) {
    // Written directly because SetDown would refuse to raise the button when AllowAllUp is off.
    FDown = false;
    update();
  }
  FAllowAllUp = Emetteur->FAllowAllUp;
}

void TVekSpeedButton::SetNumGlyphs(int v) {
  if (v <= 0) return;
  FNumGlyphs = std::min(v, 4);
  // The cached images were cut with the old cell width and have to be drawn again.
  FImagesEtats = {};
  update();
}

void TVekSpeedButton::SetGlyph(const QImage& Bitmap) {
  // RGB32 drops any alpha channel; transparency comes solely from matching the transparent colour.
  FGlyph = Bitmap.convertToFormat(QImage::Format_RGB32);
  if (Bitmap.isNull()) FGlyph = QImage();
  // A bitmap whose width is a multiple of its height replaces the current count, so an explicit
  // SetNumGlyphs has to follow SetGlyph.
  FNumGlyphs = NumGlyphsPourBitmap(FGlyph.width(), FGlyph.height(), FNumGlyphs);
  FImagesEtats = {};
  update();
}

void TVekSpeedButton::SetGlyphTransparentColor(TCouleur c) {
  FGlyphTransparentColor = c;
  // The copy keeps the argument apart from FGlyph, which SetGlyph overwrites while still using its
  // argument.
  SetGlyph(QImage(FGlyph));
}

// The order is the priority: disabled hides a press, and a press hides the exclusive state. The
// values also index the colours, the image cache and the glyph strip.
TVekButtonState TVekSpeedButton::Etat() const {
  if (!isEnabled()) return bsDisabled;
  if (FEnfonce) return bsDown;
  if (FDown && FGroupIndex != 0) return bsExclusive;
  return bsUp;
}

QImage TVekSpeedButton::ImageGlyphe(TVekButtonState EtatVoulu) const {
  if (FGlyph.isNull() || FNumGlyphs <= 0) return QImage();
  if (FGlyph.width() / FNumGlyphs <= 0) return QImage();
  int etat = EtatVoulu;
  // The pressed image is the third in the strip; shorter strips show the up image instead.
  if (etat == bsDown && FNumGlyphs < 3) etat = bsUp;
  if (etat < 0 || etat >= static_cast<int>(FImagesEtats.size())) etat = bsUp;
  const QRgb masque = CouleurQt(FGlyphTransparentColor).rgb() & 0xFFFFFF;
  // The two system colours matter only to the disabled image, so other states use 0 and stay
  // cached when those colours change.
  const QRgb clair = etat == bsDisabled ? CouleurQt(clBtnHighlight).rgb() : 0;
  const QRgb ombre = etat == bsDisabled ? CouleurQt(clBtnShadow).rgb() : 0;
  ImageEtat& e = FImagesEtats[static_cast<std::size_t>(etat)];
  if (!e.Faite || e.Masque != masque || e.Clair != clair || e.Ombre != ombre)
    e = {true, masque, clair, ombre, DessinerGlyphe(etat, masque, clair, ombre)};
  return e.Image;
}

QImage TVekSpeedButton::DessinerGlyphe(int etat, QRgb masque, QRgb clair, QRgb ombre) const {
  const int gw = FGlyph.width() / FNumGlyphs, gh = FGlyph.height();
  // A state beyond the end of the strip uses the first cell: a single glyph that is disabled reads
  // cell 0 and is embossed below.
  const int index = etat >= FNumGlyphs ? 0 : etat;
  const QImage source = FGlyph.copy(index * gw, 0, gw, gh);
  QImage r(gw, gh, QImage::Format_ARGB32);
  r.fill(Qt::transparent);
  auto transparent = [&](int x, int y) { return (source.pixel(x, y) & 0xFFFFFF) == masque; };
  if (etat != bsDisabled) {
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x)
        if (!transparent(x, y)) r.setPixel(x, y, source.pixel(x, y) | 0xFF000000u);
    return r;
  }
  if (FNumGlyphs > 1) {
    // A disabled image of its own: white and grey take the system's highlight and shadow.
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        if (transparent(x, y)) continue;
        // Alpha is stripped so that the comparisons see only the colour, and is put back for
        // pixels kept as they are.
        const QRgb c = source.pixel(x, y) & 0xFFFFFF;
        r.setPixel(x, y, c == 0xFFFFFF ? clair : c == 0x808080 ? ombre : (c | 0xFF000000u));
      }
    return r;
  }
  // Embossed: the shape in highlight one pixel down and right, the shadow over it.
  auto encre = [&](int x, int y) { return !transparent(x, y) && (source.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
  // Ink in the last row or column casts no highlight, as it would fall outside the image.
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (encre(x, y) && x + 1 < gw && y + 1 < gh) r.setPixel(x + 1, y + 1, clair);
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (encre(x, y)) r.setPixel(x, y, ombre);
  return r;
}

QChar TVekSpeedButton::Accelerateur() const {
  // A doubled ampersand is skipped as a pair and one at the very end is ignored: "A&&B&Cd" yields
  // "c".
  for (qsizetype i = 0; i + 1 < FCaption.size(); ++i) {
    if (FCaption[i] != u'&') continue;
    if (FCaption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return FCaption[i + 1].toLower();
  }
  return QChar();
}

Disposition TVekSpeedButton::DispositionCourante() const {
  ParametresDisposition p;
  QRect r = rect();
  if (FFlat) r.adjust(1, 1, -1, -1);
  const TVekButtonState etat = Etat();
  p.Largeur = r.width();
  p.Hauteur = r.height();
  p.Origine = r.topLeft();
  // The content moves by the total bevel width, 1 pixel with the default widths of 0 and 1.
  p.Decalage = (etat == bsDown || etat == bsExclusive) ? FBevelInnerWidth + FBevelOuterWidth : 0;
  if (!FGlyph.isNull() && FNumGlyphs > 0) {
    p.LargeurGlyphe = FGlyph.width() / FNumGlyphs;
    p.HauteurGlyphe = FGlyph.height();
  }
  p.Layout = FLayout;
  p.GlyphAlign = FGlyphAlign;
  p.CaptionAlign = FCaptionAlign;
  p.GlyphHorizMargin = GlyphHorizMargin;
  p.GlyphVertMargin = GlyphVertMargin;
  p.CaptionHorizMargin = CaptionHorizMargin;
  p.CaptionVertMargin = CaptionVertMargin;
  p.Spacing = Spacing;
  p.DroiteAGauche = layoutDirection() == Qt::RightToLeft;
  p.LegendeVide = FCaption.isEmpty();
  const QFont police = font();
  const uint32_t drapeaux = (WordWrap ? DT_WORDBREAK : 0) | DT_CALCRECT;
  return CalculerDisposition(p, [&](int Largeur) {
    // The width is floored at zero because the layout may ask for a negative one.
    const QRect m = MesurerTexte(police, QRect(0, 0, std::max(Largeur, 0), 0), FCaption, drapeaux);
    return m.size();
  });
}

void TVekSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TVekButtonState etat = Etat();
  QRect r = rect();
  if (!FTransparent) p.fillRect(r, CouleurQt(FColorBtn[etat]));
  const Disposition d = DispositionCourante();

  const QImage image = ImageGlyphe(etat);
  if (!image.isNull()) p.drawImage(d.PositionGlyphe, image);
  if (FCaption.isEmpty() && FDefault && !FGlyph.isNull())
    RectangleFocusGDI(p, QRect(d.PositionGlyphe, FGlyph.size()));

  if (!FCaption.isEmpty()) {
    const uint32_t aligne = FCaptionAlignment == taCenter ? DT_CENTER : FCaptionAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    const uint32_t drapeaux = (WordWrap ? DT_WORDBREAK : 0) | DT_VCENTER | aligne |
                              (layoutDirection() == Qt::RightToLeft ? DT_RTLREADING : 0);
    p.setFont(font());
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    QRect zone = d.RectangleLegende;
    // The highlight copy goes first, one pixel down and right, so the shadow text lies over it and
    // looks engraved.
    if (etat == bsDisabled && WithFontDisabled) {
      QRect decale = zone.translated(1, 1);
      p.setPen(CouleurQt(clBtnHighlight));
      DessinerTexte(p, decale, FCaption, drapeaux);
      p.setPen(CouleurQt(clBtnShadow));
      DessinerTexte(p, zone, FCaption, drapeaux);
    } else {
      p.setPen(palette().color(QPalette::WindowText));
      DessinerTexte(p, zone, FCaption, drapeaux);
    }
    if (FDefault) RectangleFocusGDI(p, d.RectangleLegende.adjusted(1, 0, -1, 0));
  }

  const bool enfonce = etat == bsDown || etat == bsExclusive;
  // A flat button gets its frame only while pressed, exclusive, or hovered and enabled.
  const bool cadre = !FFlat || enfonce || (FSourisDedans && etat != bsDisabled);
  if (!cadre) return;
  r = rect();
  auto paire = [&](TCouleur clair, TCouleur ombre, int largeur) {
    const QColor c = CouleurQt(clair), o = CouleurQt(ombre);
    // Swapping light and shadow makes a pressed button look sunken.
    Cadre3D(p, r, enfonce ? o : c, enfonce ? c : o, largeur);
  };
  if (FBorderStyle == bsSingle) paire(clWhite, clBlack, 1);
  if (FBevelOuterWidth > 0) paire(BevelOuterLightColor, BevelOuterShadowColor, FBevelOuterWidth);
  if (FBevelInnerWidth > 0) paire(BevelInnerLightColor, BevelInnerShadowColor, FBevelInnerWidth);
}

void TVekSpeedButton::Click() {
  if (auto* d = qobject_cast<QDialog*>(window())) {
    d->setResult(ModalResult);
    // A non-zero result closes the dialog before OnClick runs, so the handler sees it already
    // hidden.
    if (ModalResult != 0) d->done(ModalResult);
  }
  Declencher(OnClick, this);
}

bool TVekSpeedButton::TraiterToucheDialogue(int Touche, Qt::KeyboardModifiers Modificateurs, const QString& Texte) {
  if (!isEnabled()) return false;
  // Masking drops the keypad modifier, so Enter on the numeric keypad counts as unmodified.
  const Qt::KeyboardModifiers m = Modificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if ((Touche == Qt::Key_Return || Touche == Qt::Key_Enter) && FDefault) {
    if (m != Qt::NoModifier) return false;
    Click();
    return true;
  }
  if (Touche == Qt::Key_Escape && Cancel) {
    if (m != Qt::NoModifier) return false;
    Click();
    return true;
  }
  // The accelerator works with or without Alt, but not with Ctrl.
  if (Texte.size() == 1 && !(m & Qt::ControlModifier)) {
    const QChar a = Accelerateur();
    if (!a.isNull() && Texte[0].toLower() == a) {
      Click();
      return true;
    }
  }
  return false;
}

bool DistribuerToucheDialogue(QWidget* Fenetre, int Touche, Qt::KeyboardModifiers Modificateurs, const QString& Texte) {
  if (!Fenetre) return false;
  // The search covers nested children and stops at the first taker, so a key clicks at most one
  // button.
  for (TVekSpeedButton* b : Fenetre->findChildren<TVekSpeedButton*>())
    if (b->TraiterToucheDialogue(Touche, Modificateurs, Texte)) return true;
  return false;
}

bool TVekSpeedButton::SourisDessus() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void TVekSpeedButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  // A button already down keeps its exclusive look, yet the drag is still recorded so that the
  // release can click it.
  if (!FDown) FEnfonce = true;
  FGlissement = true;
  update();
}

void TVekSpeedButton::mouseMoveEvent(QMouseEvent* e) {
  if (!FGlissement) return;
  // Dragging out lifts the pressed look and dragging back restores it, showing whether a release
  // would click.
  const bool enfonce = !FDown && rect().contains(e->position().toPoint());
  if (enfonce != FEnfonce) {
    FEnfonce = enfonce;
    update();
  }
}

void TVekSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !FGlissement) return;
  FGlissement = false;
  FEnfonce = false;
  const bool clic = rect().contains(e->position().toPoint());
  // In a group without AllowAllUp, clicking the down button leaves it down, but Click still runs.
  if (FGroupIndex != 0 && clic) SetDown(!FDown);
  update();
  // leaveEvent ignores the pointer during a drag, so the hover flag is worked out again here.
  FSourisDedans = FFlat && SourisDessus();
  // Click comes last so that the handler finds the new Down value and a finished press.
  if (clic) Click();
}

void TVekSpeedButton::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && FDown) Declencher(OnDblClick, this);
  // Qt sends this event in place of the second press, so it must start a press itself for the
  // second release to count.
  mousePressEvent(e);
}

void TVekSpeedButton::enterEvent(QEnterEvent*) {
  if (FFlat && isEnabled() && !QWidget::mouseGrabber()) {
    FSourisDedans = true;
    update();
  }
}

void TVekSpeedButton::leaveEvent(QEvent*) {
  if (FFlat && isEnabled() && !FGlissement) {
    FSourisDedans = false;
    update();
  }
}

void TVekSpeedButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // Disabling in mid-press cancels it: the later release finds FGlissement false and does
    // nothing.
    if (!isEnabled()) FGlissement = FEnfonce = false;
    // Enabling under a still pointer brings no enter event, so the cursor position is queried.
    FSourisDedans = FFlat && isEnabled() && SourisDessus();
    update();
  } else if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
    update();
  }
  QWidget::changeEvent(e);
}
