// VCL-style Align of child controls (top, bottom, left, right, client) inside a rectangle
// of their parent; panels and forms call it when their size changes.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

enum TAlign : unsigned char { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };

// Stores a child's Align (kept as a widget property) and realigns its parent.
void FixerAlign(QWidget* Controle, TAlign Align);
TAlign AlignDe(const QWidget* Controle);

// One aligned control: its Align and its current bounds in, its new bounds out.
struct ElementAligne {
  TAlign Align;
  QRect Limites;
};

// Places the elements in Zone as the VCL does: tops (by their top), bottoms (lowest first),
// lefts, rights, then client controls taking what remains; alNone elements keep their bounds.
void AlignerRectangles(std::vector<ElementAligne>& Elements, const QRect& Zone);

// Aligns the visible direct children of Parent that have an Align inside Zone.
void AlignerControles(QWidget* Parent, const QRect& Zone);

// Docks a form's panel (hidden) into a host panel of another screen. Should the host be freed
// while the panel is still in it, the panel is hidden and given back to the widget that owned
// it when docked, instead of being freed with the host under its form's pointers.
void AncrerDansHote(QWidget* Panneau, QWidget* Hote);
// The same for a panel made straight in its host for the form Proprietaire: nothing is moved,
// so its controls never change font or palette on the way in.
void AncrerCreeDansHote(QWidget* Panneau, QWidget* Proprietaire);
// Makes a panel's whole font its own. Qt tells every control of a panel moved to another
// parent of a font change; a panel that owns all of its font moves silently. (Its palette is
// left inherited: a palette of its own would give each control a palette Qt's style caches
// have never seen.)
void FigerPolice(QWidget* Panneau);
