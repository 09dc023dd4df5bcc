"""catalogue.py -- every generated sprite registers here with its size and its README entry."""

from dataclasses import dataclass, field

from svg import document


@dataclass
class Sprite:
    name: str
    group: str
    width: float
    height: float
    svg: str
    what: str
    notes: str = ""


@dataclass
class Catalogue:
    sprites: list = field(default_factory=list)
    composites: list = field(default_factory=list)  # lines for art-preview --composites

    def add(self, group, name, w, h, body, what, notes="", defs=()):
        if any(s.name == name for s in self.sprites):
            raise ValueError(f"sprite {name} registered twice")
        self.sprites.append(Sprite(name, group, w, h, document(w, h, body, defs), what, notes))

    def compose(self, name, w, h, layers):
        self.composites.append(f"{name} {w}x{h}: " + " ".join(layers))
